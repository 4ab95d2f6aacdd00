#pragma once
// Combo-box entries that keep their bytes beside the text shown, which may have lost some.

#include <QComboBox>

#include <string>
#include <vector>

QString ShownText(const std::string& bytes);
void AddEntry(QComboBox* combo, const std::string& bytes);
std::string EntryBytes(const QComboBox* combo, int index);
std::vector<std::string> EntriesBytes(const QComboBox* combo);
