// The settings tests' fixture: the real shell, driven as a player drives
// it, with the settings file as it is and as it would be written now.
#ifndef KLOB_TESTS_SAVING_FIXTURE_H
#define KLOB_TESTS_SAVING_FIXTURE_H

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "harness.h"
#include "shell_driver.h"

namespace {

class Saving : public ShellTest {
public:
    using ShellTest::g;

    // A fresh run whose klob-config already holds its settings.
    void FreshRun()
    {
        TearDown();
        g = GameShell();
        StartShell("fullscreen = 0\n");
        ASSERT_TRUE(g.opt->WriteConfig());
        ASSERT_EQ(File(), Current());
    }

    // The title menu's choice n.
    void FromTitle(int n)
    {
        ASSERT_EQ(g.state, TITLE_SCREEN);
        g.mainMenu->SetChoice(n);
        Key(SDLK_RETURN);
    }

    void Key(SDLKey sym)
    {
        Press(sym);
        Frame();
    }

    void Choose(Menu& m, int n)
    {
        m.SetChoice(n);
        Key(SDLK_RETURN);
    }

    // RETURN on line n of the Controls menu, then key.
    void Bind(int line, SDLKey key)
    {
        Choose(g.opt->controlsmenu, line);
        Key(key);
    }

    // Up to Custom, where every line of the rules group can be reached.
    void Custom()
    {
        while (g.opt->GetLevel() != 4)
            Choose(g.opt->rulesmenu, 1);
    }

    // In Custom, line n of the reaction menu that line opens on the Rules
    // menu.
    void Reaction(int opens, Menu& menu, int n)
    {
        Custom();
        Choose(g.opt->rulesmenu, opens);
        Choose(menu, n);
    }

    std::string File() { return read_file("klob-config"); }

    // What the file holds when it holds the settings in effect.
    std::string Current()
    {
        char text[CONFIG_TEXT_MAX];
        int n = config_text(*g.opt, text, sizeof(text));
        return n < 0 ? "<too long>" : std::string(text, (size_t)n);
    }

    static ino_t Inode()
    {
        struct stat st;
        return stat("klob-config", &st) == 0 ? st.st_ino : 0;
    }
};

}  // namespace

#endif
