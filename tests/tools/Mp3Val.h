#pragma once
// The installed mp3val's verdict on an MP3 file: a third checker of frames and the info tag,
// written apart from ours and from the decoders.

#include <string>
#include <vector>

// Its warnings and errors, without the one that says the file has no ID3 or APE tag (the
// encoder writes none); empty: valid. One line saying so when mp3val did not run.
std::vector<std::string> Mp3valProblems(const std::string& path);
