#include "tools/l3enc/Usage.h"

const char* const UsageLine = "usage: l3enc.exe [--help | --version] [--] INPUT OUTPUT [FLAGS...]";

const char* const HelpText = R"(usage: l3enc.exe [--help | --version] [--] INPUT OUTPUT [FLAGS...]
Encodes the sound file INPUT (WAVE, AIFF, FLAC, Ogg Vorbis or Opus) to the MP3 file OUTPUT, its
tags carried over into an ID3v2.4 tag. Shows its progress in a small window where there is a
display, on standard error otherwise. The output appears only when complete.

Options, before INPUT:
  --help          print this help and exit
  --version       print the name and version and exit
  --              end of the options: the next argument is INPUT even when it starts with -

Flags, after OUTPUT (an unknown flag is named in a warning and ignored):
  -br BITS        bit rate in bits per second, such as 128000; the nearest MP3 rate is used
  -hq             high quality: slower, better sound
  -mt THREADS     encode on this many threads, at most 32 (default: one per processor)
  --no-tag        write no tag: none of the input's tags are carried over

Exit status:
  0   output in place
  1   cancelled (Cancel button or a cancel signal)
  2   wrong command line
  3   input file not found
  4   input file cannot be read
  5   input is not a sound file it can read (unknown or damaged content)
  6   input has more than two channels
  7   the settings cannot encode the input
  8   output cannot be written
  9   no space left for the output
  10  the encoder failed
  11  existing output is not a regular file
  12  output is the input
  13  input is not a regular file (a FIFO, a socket, a folder, a device)
  14  the encoder met an internal fault
  15  input is a sound file of a kind it does not read
)";
