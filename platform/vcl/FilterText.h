#pragma once
// The Filter text of the filter box and the file dialogs: descriptions and patterns, all parts
// separated by "|", such as "MP3 files (*.mp3)|*.mp3|All files (*.*)|*.*". A pattern part holds
// patterns separated by ";".

#include <string>
#include <vector>

struct TFilterEntry {
    std::string description;
    std::string pattern;
};

// A bar at the end opens no part; a description left without a pattern gets an empty one.
std::vector<TFilterEntry> ParseFilter(const std::string& filter);
