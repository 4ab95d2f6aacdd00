/*
 * Holds the command line's two fixed texts as plain constants. The header has to be included here:
 * its extern declarations give them external linkage, which a const at namespace scope otherwise
 * lacks.
 */
#include "tools/l3enc/Usage.h"

// No line break at the end: the calls in main.cpp that print it add their own. The first line of
// HelpText repeats it, so both have to change together.
const char* const UsageLine = "usage: l3enc.exe [--help | --version] [--] INPUT OUTPUT [FLAGS...]";

// A raw string, so line breaks and spacing print just as typed, and the text must not hold a
// closing parenthesis directly followed by a double quote. It ends in a line break because fputs
// adds none. The exit statuses are written out by hand, so a changed ExitCode value needs a change
// here too.
const char* const HelpText = R"(usage: l3enc.exe [--help | --version] [--] INPUT OUTPUT [FLAGS...]
Encodes the sound file INPUT (WAVE, AIFF, FLAC, Ogg Vorbis or Opus) to the MP3 file OUTPUT, its
tags carried over into an ID3v2.4 tag. Shows its progress in a small window where there is a
display, on standard error otherwise. The output appears only when complete.

Options, before INPUT:
  --help          print this help and exit
  --version       print the name and version and exit
  --              end of the options: the next argument is INPUT even when it starts with -

Flags, after OUTPUT:
  -b KBPS         constant bit rate in kbit/s, from 8 to 320, such as 192
  -br BITS        constant bit rate in bits per second, such as 128000
  -V QUALITY      variable bit rate of this quality, from 0 (best) to 9, fractions such as 2.5 too
  -abr KBPS       average bit rate in kbit/s, from 8 to 320
  -q QUALITY      the algorithm's quality, from 0 (best, slowest) to 9
  -hq             high quality: slower, better sound (-q 2)
  -m MODE         s stereo, j joint stereo, m mono (default: as LAME picks for the rate)
  -mt THREADS     encode on this many threads, at most 32 (default: one per processor)
  --no-tag        write no tag: none of the input's tags are carried over
Of -b, -br, -V and -abr the last decides (default: -b 128); the nearest MP3 rate is used.
-b, -V, -q and -m also take their value joined on: -V2, -b192, -mj. An unknown flag is
refused with status 15, a wrong value with status 2.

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
  15  the encoder was given a flag it does not know
  16  input is a sound file of a kind it does not read
)";
