// A game pad laid out like the handheld: the translation of its buttons and
// hat into the handheld's numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/pad.h"

namespace {

// The state is derived from the type, so an event a raw pad passes through unchanged still meets
// the check in translate that the two agree. The number is cut to a Uint8, so callers stay within
// 0 to 255.
SDL_Event button_event(Uint8 type, int number)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = type;
    e.jbutton.button = (Uint8)number;
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// A hat value is a set of direction bits: up 1, right 2, down 4, left 8. A diagonal such as
// SDL_HAT_RIGHTUP is 2 | 1 = 3.
SDL_Event hat_event(int hat, Uint8 value)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof(e));
    e.type = SDL_JOYHATMOTION;
    e.jhat.hat = (Uint8)hat;
    e.jhat.value = value;
    return e;
}

// Translated events as "down 100", "up 3", or the event type's number.
std::vector<std::string> translate(PadInput& pad, const SDL_Event& in)
{
    SDL_Event out[PAD_MAX_EVENTS];
    // Only the first n entries of out are filled in, so nothing beyond them may be read. A dropped
    // event gives n = 0 and an empty list.
    int n = pad.Translate(in, out);
    std::vector<std::string> seen;
    for (int i = 0; i < n; i++) {
        const SDL_Event& e = out[i];
        if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP) {
            // Type and state tell the same thing twice, so a translation that changes one must
            // keep the other in step.
            EXPECT_EQ(e.jbutton.state, e.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
            seen.push_back(std::string(e.type == SDL_JOYBUTTONDOWN ? "down " : "up ") +
                           std::to_string(e.jbutton.button));
        } else if (e.type == SDL_JOYHATMOTION) {
            seen.push_back("hat " + std::to_string(e.jhat.hat) + " " +
                           std::to_string(e.jhat.value));
        } else {
            seen.push_back(std::to_string(e.type));
        }
    }
    return seen;
}

}  // namespace

TEST(Pad, ButtonsTakeTheHandheldsNumbers)
{
    const struct {
        // A handheld number of -1 stands for a pad button that is to be dropped.
        int pad, handheld;
    } cases[] = {
        {PAD_X, 0}, {PAD_A, 1}, {PAD_B, 2}, {PAD_Y, 3},
        {PAD_LEFT_SHOULDER, 4}, {PAD_RIGHT_SHOULDER, 5}, {PAD_START, 6},
        {PAD_DPAD_UP, 100}, {PAD_DPAD_DOWN, 101}, {PAD_DPAD_LEFT, 102}, {PAD_DPAD_RIGHT, 103},
        // no counterpart on the handheld
        {PAD_BACK, -1}, {PAD_GUIDE, -1}, {PAD_LEFT_STICK, -1}, {PAD_RIGHT_STICK, -1},
        {15, -1}, {20, -1}, {21, -1}, {100, -1}, {255, -1},
    };
    for (auto c : cases)
        EXPECT_EQ(pad_button(c.pad), c.handheld) << "pad button " << c.pad;
}

TEST(Pad, MappedOnlyUnderCompatWithTheSettingANumberOtherThanZero)
{
    const SDL_version compat = {1, 2, 60};
    const SDL_version original = {1, 2, 15};
    // Its patch level equals that of compat, so this case fails if the patch alone is looked at
    // and the major and minor numbers are not.
    const SDL_version other = {2, 0, 60};
    const struct {
        const SDL_version* linked;
        const char* setting;
        bool mapped;
    } cases[] = {
        {&compat, "1", true},     {&compat, "2", true},      {&compat, " 1", true},
        {&compat, "0", false},    {&compat, nullptr, false}, {&compat, "", false},
        {&compat, "true", false},  // read as a number, as sdl12-compat does
        {&original, "1", false},  {&other, "1", false},      {nullptr, "1", false},
    };
    for (auto c : cases) {
        // Both pointers are null in some cases, and a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " patch " +
                     std::to_string(c.linked ? c.linked->patch : -1));
        EXPECT_EQ(pad_mapped(c.linked, c.setting), c.mapped);
    }
}

TEST(Pad, RawButtonsPassUnchangedAndMappedOnesWithoutCounterpartAreDropped)
{
    PadInput pad;
    ASSERT_FALSE(pad.IsMapped()) << "raw until told otherwise";
    // pad_button gives -1 for 20 and 100, so their passing here shows that a raw pad does not go
    // through that table.
    for (int b : {0, 1, 4, 5, 6, 7, 11, 20, 100, 103, 107}) {
        SCOPED_TRACE(b);
        EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONDOWN, b)),
                  std::vector<std::string>{"down " + std::to_string(b)});
        EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONUP, b)),
                  std::vector<std::string>{"up " + std::to_string(b)});
    }

    pad.SetMapped(true);
    EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONDOWN, PAD_A)),
              std::vector<std::string>{"down 1"});
    // No press of this button came before: a release is translated by its number alone, not by
    // what is held.
    EXPECT_EQ(translate(pad, button_event(SDL_JOYBUTTONUP, PAD_DPAD_RIGHT)),
              std::vector<std::string>{"up 103"});
    for (int b : {(int)PAD_BACK, (int)PAD_GUIDE, (int)PAD_LEFT_STICK, (int)PAD_RIGHT_STICK, 15, 21}) {
        EXPECT_TRUE(translate(pad, button_event(SDL_JOYBUTTONDOWN, b)).empty()) << b;
        EXPECT_TRUE(translate(pad, button_event(SDL_JOYBUTTONUP, b)).empty()) << b;
    }

    // Everything that is not a button or a hat passes, mapped or not.
    SDL_Event axis;
    SDL_memset(&axis, 0, sizeof(axis));
    axis.type = SDL_JOYAXISMOTION;
    axis.jaxis.axis = 1;
    axis.jaxis.value = -20000;
    SDL_Event out[PAD_MAX_EVENTS];
    // Fatal on failure, because out is uninitialised and the checks below read its first entry.
    ASSERT_EQ(pad.Translate(axis, out), 1);
    EXPECT_EQ(out[0].jaxis.axis, 1);
    EXPECT_EQ(out[0].jaxis.value, -20000);
    SDL_Event key;
    SDL_memset(&key, 0, sizeof(key));
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    EXPECT_EQ(translate(pad, key), std::vector<std::string>{std::to_string(SDL_KEYDOWN)});
}

TEST(Pad, HatDirectionsPressAndReleaseTheDirectionButtons)
{
    // One path of the hat; each step lists the buttons it gives, releases
    // first. The hat event itself follows them every time.
    const struct {
        // Each entry starts from the value before it, and its buttons are the difference between
        // the two. From right (2) to left-down (8 | 4 = 12) the right bit goes and two come: up
        // 103, then down 101 and down 102. Order counts in the comparison: within the releases and
        // within the presses, the numbers rise.
        Uint8 value;
        std::vector<std::string> events;
    } path[] = {
        {SDL_HAT_UP, {"down 100"}},
        {SDL_HAT_UP, {}},
        {SDL_HAT_RIGHTUP, {"down 103"}},
        {SDL_HAT_RIGHT, {"up 100"}},
        {SDL_HAT_LEFTDOWN, {"up 103", "down 101", "down 102"}},
        {SDL_HAT_CENTERED, {"up 101", "up 102"}},
        {SDL_HAT_LEFTUP, {"down 100", "down 102"}},
        {SDL_HAT_RIGHTDOWN, {"up 100", "up 102", "down 101", "down 103"}},
    };
    // The list is taken by value, so adding the hat event leaves the path table intact for the
    // second pass.
    auto with_hat = [](std::vector<std::string> events, int hat, int value) {
        events.push_back("hat " + std::to_string(hat) + " " + std::to_string(value));
        return events;
    };
    for (bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped" : "raw");
        // A new pad for each pass, since the path assumes a centred hat and ends with right-down
        // held.
        PadInput pad;
        pad.SetMapped(mapped);
        int step = 0;
        for (const auto& p : path) {
            SCOPED_TRACE(step++);
            EXPECT_EQ(translate(pad, hat_event(0, p.value)), with_hat(p.events, 0, p.value));
        }
        EXPECT_EQ(translate(pad, hat_event(1, SDL_HAT_UP)), with_hat({}, 1, SDL_HAT_UP))
            << "another hat makes no buttons";
        // This repeats the path's last value. Had hat 1's up replaced the stored state, the step
        // would give up 100, down 101 and down 103.
        EXPECT_EQ(translate(pad, hat_event(0, SDL_HAT_RIGHTDOWN)),
                  with_hat({}, 0, SDL_HAT_RIGHTDOWN))
            << "nor did it move hat 0";
        // Without the reset, going from right-down to down would give only up 103. After it the
        // hat counts as centred, so down is pressed anew and no release comes for the forgotten
        // right.
        pad.Reset();
        EXPECT_EQ(translate(pad, hat_event(0, SDL_HAT_DOWN)),
                  with_hat({"down 101"}, 0, SDL_HAT_DOWN))
            << "a reset forgets what was held";
    }
}
