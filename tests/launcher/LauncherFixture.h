#pragma once
// A started program with the outside tools in place: a tool folder holding a logging stand-in,
// and helpers to fill the list and read it back.

#include "tests/support/AwkwardTexts.h"
#include "tests/support/SonvaleFixture.h"
#include "tests/support/ToolScript.h"

class LauncherTest : public SonvaleTest {
protected:
    // Fills the list as ADD does: the mode's action button and Delete become usable.
    static void SetList(const std::vector<std::string>& items)
    {
        Form1->ListBox1->items().Clear();
        for (const auto& item : items)
            Form1->ListBox1->items().Add(item);
        Form1->play->setEnabled(true);
        Form1->encode->setEnabled(true);
        Form1->BitBtn3->setEnabled(true);
    }

    static std::vector<std::string> List()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Form1->ListBox1->items().count(); ++i)
            items.push_back(Form1->ListBox1->items()[i]);
        return items;
    }

    // The texts of the plain message dialogs shown so far; any error box fails the test.
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& box : MessageBoxes()) {
            EXPECT_EQ(box.icon, TMessageIcon::None) << box.text;
            EXPECT_EQ(box.caption, "Olven Sonvale 1.2");
            texts.push_back(box.text);
        }
        return texts;
    }

    TempDir logs;
    const std::string log = logs / "runs";
};

// A tool that cannot start, as the stand-in's file (its text, "" for none, and its mode) and the
// launcher's text for it; the same for the player and the encoder.
struct StartFailureCase {
    const char* name;
    std::string script;
    mode_t mode;
    const char* message;
};

inline void PrintTo(const StartFailureCase& failure, std::ostream* out) { *out << failure.name; }

inline const auto StartFailures = testing::Values(
    StartFailureCase{"Missing", "", 0, "Fichier non trouvé"},
    StartFailureCase{"NoRunBit", "#!/bin/sh\n: > ran\n", 0644,
                     "Tentative de liaison dynamique à une tâche, ou erreur de partage, ou erreur de protection "
                     "réseau"},
    StartFailureCase{"NotAProgram", "just some text\n", 0755, "Échec du démarrage (erreur système 193)"});
