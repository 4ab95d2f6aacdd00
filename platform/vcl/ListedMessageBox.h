#pragma once
// The plain message dialog for a message whose lines are too many to stand in it: the summary,
// a read-only part below it that scrolls and holds the lines, and OK. It never grows past the
// free area of its screen, so OK stays in reach however many lines there are.

#include <string>
#include <vector>

void ShowListedMessageBox(const std::string& caption, const std::string& summary,
                          const std::vector<std::string>& lines);
