#pragma once
// The browsing controls' combo boxes, and their entries, which keep their bytes beside the text
// shown, which may have lost some.

#include <QComboBox>

#include <string>
#include <vector>

// A combo box whose drop-down list is made when it first drops down: Qt's own makes it at the
// first change of font, which the layouts make for every combo box at start.
class Combo : public QComboBox {
protected:
    void changeEvent(QEvent* event) override;
    void showPopup() override;
};

void AddEntry(QComboBox* combo, const std::string& bytes);
std::string EntryBytes(const QComboBox* combo, int index);
std::vector<std::string> EntriesBytes(const QComboBox* combo);
