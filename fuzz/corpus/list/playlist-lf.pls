[PlayList]
File18446744073709551616=/big
File2=b.mp3
File1=file:///m/a%20a.mp3
