/*
 * Checks how an Option object draws, allows and times its game rules, mainly by running it beside
 * RuleModel, a small independent copy of the rule logic. A model is loaded from the object, both
 * run the same step from the same rand() seed, and then reactions, text and the next rand() value
 * are compared, so an extra or missing draw fails too. Other tests search for a seed that produces
 * a wanted sequence, or write the object's fields directly to set up rare states. The timing tests
 * replace the clock through ticks_set. Since rand() is shared by the whole process, nothing may
 * draw between seeding and comparing.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <string>

#include "harness.h"
#include "option/option.h"

namespace {

// Kinds are numbered 0 Ball-Stack, 1 Ball-Tetrad, 2 Stack-Ball, 3 Tetrad-Ball, and FLAGS, COUNTS
// and ANNOUNCE share that order. A reaction code is the kind's flag plus the reaction's index:
// 2053 is 2048 + 5, "Ball kills tetrad!".
const int FLAGS[4] = {1024, 2048, 4096, 8192};
const int COUNTS[4] = {5, 7, 3, 3};
// Shorter rows are padded with null pointers, so an index must stay below COUNTS for its kind.
const char* const ANNOUNCE[4][7] = {
    {"Ball ignores stack!", "Ball breaks stack!", "Ball clears line!", "Ball kills stack!",
     "Ball joins stack!"},
    {"Ball ignores tetrad!", "Ball moves tetrad!", "Ball rotates tetrad!", "Ball breaks tetrad!",
     "Ball drops tetrad!", "Ball kills tetrad!", "Ball joins tetrad!"},
    {"Stack Ignores ball!", "Stack bounces ball!", "Stack kills ball!"},
    {"Tetrad ignores ball!", "Tetrad bounces ball!", "Tetrad kills ball!"},
};
// The order in which a level switches the 18 codes. It matters because every switch restarts the
// rules and draws from rand(): the same codes in another order would end in other reactions.
const int LEVEL_ORDER[18] = {1024, 4096, 4098, 4097, 1028, 1027, 1025, 1026, 2048,
                             8192, 8194, 8193, 2054, 2051, 2053, 2052, 2049, 2050};

// The rule draws as the game describes them, fed by the same rand().
struct RuleModel {
    // The current reaction index of each kind; 0 means no reaction.
    int cur[4] = {0, 0, 0, 0};
    bool allowed[4][7] = {};
    std::string text;

    void NewRule()
    {
        // Drawn even when the result is about to be overridden, so the number of rand() calls does
        // not depend on the current rule.
        int kind = rand() % 4;
        // While the ball kills the stack (3), only another Ball-Stack reaction can follow.
        if (cur[0] == 3)
            kind = 0;
        // Nine attempts at a reaction that is both allowed and different. With Stack-Ball at 1 and
        // all three allowed, a draw of 1 is rejected and costs an attempt, then a draw of 2 is
        // taken. The limit keeps the loop finite when no reaction qualifies.
        for (int draw = 0; draw < 9; draw++) {
            int c = rand() % COUNTS[kind];
            if (c == cur[kind] || !allowed[kind][c])
                continue;
            cur[kind] = c;
            // A new reaction of the stack or tetrad can cancel the ball's reaction to it. Joining
            // (4 for the stack, 6 for the tetrad) is dropped whatever was drawn, and a bounce (1)
            // drops any partner reaction. The ball kinds never reset the others.
            if (kind == 2 || kind == 3) {
                int& partner = cur[kind - 2];
                if (partner == (kind == 2 ? 4 : 6) || c == 1)
                    partner = 0;
            }
            text = ANNOUNCE[kind][c];
            return;
        }
        text = "Same rules!";
    }

    void SetStart()
    {
        for (int k = 0; k < 4; k++) {
            int pick = -1;
            // Counting down leaves the lowest allowed index above 0 in pick: with 0, 2 and 4
            // allowed it passes 4 and ends at 2. Index 0 is used only if nothing else is allowed,
            // and a kind with nothing allowed keeps its current reaction.
            for (int i = COUNTS[k] - 1; i >= 1; i--)
                if (allowed[k][i])
                    pick = i;
            if (pick < 0 && allowed[k][0])
                pick = 0;
            if (pick >= 0)
                cur[k] = pick;
        }
        // Ten rules are drawn from that fixed start. Each NewRule writes a text, so whatever text
        // was set before SetStart is lost.
        for (int i = 0; i < 10; i++)
            NewRule();
    }

    void Set(int code, bool on)
    {
        // The lowest set flag decides the kind. The index is not checked against COUNTS, so this
        // takes plain codes such as those in LEVEL_ORDER.
        for (int k = 0; k < 4; k++)
            if (code & FLAGS[k]) {
                allowed[k][code & 1023] = on;
                break;
            }
        // Restarts after every single switch, which makes one Level call run 18 starts of ten
        // rules each.
        SetStart();
    }

    void Level(int level)
    {
        // Row n lists the codes level n forbids. Level 4 has no row and borrows row 1, so both
        // forbid just 1027, ball kills stack; level 2 forbids nothing.
        static const std::initializer_list<int> denied[4] = {
            {1024, 4096, 1028, 1027, 2048, 8192, 2054, 2051, 2052}, {1027}, {}, {1026}};
        for (int code : LEVEL_ORDER) {
            bool deny = false;
            for (int d : level == 4 ? denied[1] : denied[level])
                deny = deny || d == code;
            Set(code, !deny);
        }
    }

    // Copies the object's state.
    void From(Option& o)
    {
        cur[0] = o.ruleballstack;
        cur[1] = o.ruleballtetrad;
        cur[2] = o.rulestackball;
        cur[3] = o.ruletetradball;
        // Reads the allowed sets through IsAllowed, so the copy also depends on the object
        // decoding the 18 plain codes correctly.
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < COUNTS[k]; i++)
                allowed[k][i] = o.IsAllowed(FLAGS[k] + i);
        text = o.GetRuleText();
    }
};

// Compares the object with the model, and the next rand() of both runs.
void expect_same(Option& o, const RuleModel& m, int nextModel, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(o.GetRuleBallStack(), m.cur[0]);
    EXPECT_EQ(o.GetRuleBallTetrad(), m.cur[1]);
    EXPECT_EQ(o.GetRuleStackBall(), m.cur[2]);
    EXPECT_EQ(o.GetRuleTetradBall(), m.cur[3]);
    EXPECT_EQ(std::string(o.GetRuleText()), m.text);
    // Consumes one number from the object's run. The caller took nextModel at the same point of
    // the model's run, so the two agree when both steps drew equally often.
    EXPECT_EQ(rand(), nextModel) << "a different number of rand() calls";
}

// Runs a step on a model taken from o and the matching step on o itself,
// both from the same seed, and compares the outcome, the number of rand()
// calls included.
template <class ModelStep, class ObjectStep>
void expect_same_draws(Option& o, unsigned seed, ModelStep modelStep, ObjectStep objectStep,
                       const std::string& what)
{
    // The copy must be taken before objectStep changes o. The model can run first because it works
    // on its own data, and the second srand gives the object the same numbers.
    RuleModel m;
    m.From(o);
    srand(seed);
    modelStep(m);
    int next = rand();
    srand(seed);
    objectStep(o);
    expect_same(o, m, next, what.c_str());
}

// The same step on both.
template <class Step>
void expect_same_draws(Option& o, unsigned seed, Step step)
{
    // One generic lambda serves both sides because RuleModel and Option name NewRule and SetStart
    // alike.
    expect_same_draws(o, seed, step, step, "seed " + std::to_string(seed));
}

// Allowed sets drawn from a seed (not from rand(), which the draws use).
void random_sets(Option& o, unsigned seed)
{
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < COUNTS[k]; i++) {
            // A linear congruential step in unsigned arithmetic, where wrapping is well defined.
            // The upper bits are used because the low ones repeat quickly. From seed 1 it gives
            // 1103527590, shifted 16838, remainder 2, so the first reaction is allowed; about two
            // in three are.
            seed = seed * 1103515245u + 12345u;
            bool on = (seed >> 16) % 3 != 0;
            // Writes the arrays directly, since AllowRule and DenyRule would restart the rules and
            // use up rand() on every change.
            if (k == 0)
                o.allowballstack[i] = on;
            else if (k == 1)
                o.allowballtetrad[i] = on;
            else if (k == 2)
                o.allowstackball[i] = on;
            else
                o.allowtetradball[i] = on;
        }
}

// The first seed from which rand() gives a sequence the predicate accepts.
unsigned seed_where(const std::function<bool()>& accepts)
{
    // Searching keeps the tests independent of a particular rand() implementation. The predicate
    // has to draw in the order the tested code does, and it uses up numbers, so the caller must
    // call srand with the result again before running the real step.
    for (unsigned s = 1; s < 100000; s++) {
        srand(s);
        if (accepts())
            return s;
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

}  // namespace

TEST(OptionRules, CodesNameReactionsByTheFirstMatchingFlag)
{
    Option o;
    // Starts from nothing allowed, then opens exactly 2053 and 1024, so a true result below can
    // come only from one of these two.
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < COUNTS[k]; i++)
            o.DenyRule(FLAGS[k] + i);
    o.AllowRule(2048 + 5);
    o.AllowRule(1024 + 0);

    struct { int code; bool allowed; } cases[] = {
        {1029, false},          // index 5 is beyond Ball-Stack, no other flag
        {1024 | 2048 | 5, true},  // Ball-Stack has no 5, Ball-Tetrad does
        {1024 | 4096, true},    // Ball-Stack 0 decides
        {4096, false},
        {2053, true},
        {4099, false},          // Stack-Ball has three reactions
        {8195, false},
        {0, false},
        {5, false},
        {16384, false},
        {-1, false},
        {1024 + 1023, false},
    };
    // A flag counts only if its kind has the index; otherwise the next flag is tried. In 1024 |
    // 2048 | 5 Ball-Stack ends at 4, so Ball-Tetrad 5 answers. A value of -1 has every flag set,
    // but its index of 1023 fits no kind.
    for (auto& c : cases)
        EXPECT_EQ(o.IsAllowed(c.code), c.allowed) << c.code;

    o.DenyRule(1024 | 4096);
    EXPECT_FALSE(o.IsAllowed(1024));
    o.AllowRule(4096);
    o.DenyRule(1024 | 4096);
    EXPECT_TRUE(o.IsAllowed(4096)) << "the combined code names Ball-Stack 0 only";
}

TEST(OptionRules, AllowAndDenyRewriteTheReactionLines)
{
    struct { int code; const Menu Option::*menu; int line; const char* label; } cases[] = {
        {1024, &Option::ballstackmenu, 1, "No Reaction      "},
        {1025, &Option::ballstackmenu, 6, "Break Stack      "},
        {1026, &Option::ballstackmenu, 7, "Break a Line     "},
        {1027, &Option::ballstackmenu, 5, "Kill Stack       "},
        {1028, &Option::ballstackmenu, 4, "Join Together    "},
        {2048, &Option::balltetradmenu, 1, "No Reaction      "},
        {2049, &Option::balltetradmenu, 8, "Push Tetrad      "},
        {2050, &Option::balltetradmenu, 9, "Rotate Tetrad    "},
        {2051, &Option::balltetradmenu, 6, "Break Tetrad     "},
        {2052, &Option::balltetradmenu, 7, "Drop Tetrad      "},
        {2053, &Option::balltetradmenu, 4, "Kill Tetrad      "},
        {2054, &Option::balltetradmenu, 5, "Join Together    "},
        {4096, &Option::ballstackmenu, 1, "No Reaction      "},
        {4097, &Option::ballstackmenu, 3, "Bounce Ball      "},
        {4098, &Option::ballstackmenu, 2, "Kill Ball        "},
        {8192, &Option::balltetradmenu, 1, "No Reaction      "},
        {8193, &Option::balltetradmenu, 3, "Bounce Ball      "},
        {8194, &Option::balltetradmenu, 2, "Kill Ball        "},
    };
    Option o;
    // Level 2 allows all reactions, so every line starts as ON and a deny followed by an allow
    // must restore both menus character for character.
    o.SetLevel(2);
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::string other = o.ballstackmenu.text + std::string("|") + o.balltetradmenu.text;
        o.DenyRule(c.code);
        EXPECT_FALSE(o.IsAllowed(c.code));
        EXPECT_EQ(text_line((o.*c.menu).text, c.line), std::string(c.label) + "= OFF");
        o.AllowRule(c.code);
        EXPECT_TRUE(o.IsAllowed(c.code));
        EXPECT_EQ(text_line((o.*c.menu).text, c.line), std::string(c.label) + "= ON");
        EXPECT_EQ(o.ballstackmenu.text + std::string("|") + o.balltetradmenu.text, other)
            << "only the code's own line changes";
    }
    // A fresh object shows the default sets.
    Option fresh;
    EXPECT_EQ(text_line(fresh.ballstackmenu.text, 5), "Kill Stack       = OFF");
    EXPECT_EQ(text_line(fresh.ballstackmenu.text, 1), "No Reaction      = ON");
    EXPECT_EQ(text_line(fresh.balltetradmenu.text, 9), "Rotate Tetrad    = ON");
}

TEST(OptionRules, CodeNamingNothingStillRestartsTheRules)
{
    Option o;
    std::string menus = o.ballstackmenu.text + std::string(o.balltetradmenu.text);
    bool before[18];
    for (int i = 0; i < 18; i++)
        before[i] = o.IsAllowed(LEVEL_ORDER[i]);

    for (int code : {1029, 0, 4099, 16384}) {
        for (bool allow : {true, false}) {
            // The two sides need different steps here: the model is given a bare SetStart, which
            // states that an unnamed code restarts the rules and does nothing else.
            expect_same_draws(
                o, 77 + code, [](RuleModel& x) { x.SetStart(); },
                [&](Option& x) {
                    if (allow)
                        x.AllowRule(code);
                    else
                        x.DenyRule(code);
                },
                "unnamed code");
        }
    }
    EXPECT_EQ(o.ballstackmenu.text + std::string(o.balltetradmenu.text), menus);
    for (int i = 0; i < 18; i++)
        EXPECT_EQ(o.IsAllowed(LEVEL_ORDER[i]), before[i]);
}

TEST(OptionRules, NewRuleMatchesTheDrawsForSeededRand)
{
    Option o;
    for (unsigned seed = 1; seed <= 400; seed++) {
        random_sets(o, seed);
        // Current reactions come from the seed regardless of what is allowed, so denied ones occur
        // too. Seed 8 gives 3, 1, 2 and 2, which starts with the ball killing the stack and so
        // covers the forced kind.
        o.ruleballstack = seed % 5;
        o.ruleballtetrad = seed % 7;
        o.rulestackball = seed % 3;
        o.ruletetradball = (seed / 3) % 3;
        expect_same_draws(o, seed, [](auto& x) { x.NewRule(); });
        // Stops at the first bad seed; later ones would only bury the useful message.
        if (HasFailure())
            return;
    }
}

TEST(OptionRules, SetStartMatchesTheDrawsForSeededRand)
{
    Option o;
    for (unsigned seed = 1; seed <= 200; seed++) {
        // Multiplying by 7 gives sets other than those of the NewRule test. Reactions are not
        // reset between rounds, so each start also runs from what the previous one left.
        random_sets(o, seed * 7);
        expect_same_draws(o, seed, [](auto& x) { x.SetStart(); });
        if (HasFailure())
            return;
    }
}

TEST(OptionRules, ConstructionLevelsAndDefaultRulesDrawInOrder)
{
    for (unsigned seed : {1u, 2u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        // Construction: level Normal, the default rules, then a start.
        RuleModel m;
        srand(seed);
        // A new model has no reactions allowed and all kinds at 0, and the constructor has to
        // behave as if it began there. The two level passes use up many draws, so skipping either
        // one shows in the final rand() check.
        m.Level(1);
        m.cur[0] = m.cur[1] = m.cur[2] = m.cur[3] = 1;
        m.Level(4);
        // The start that follows replaces this text, which is why a fresh object shows the last
        // rule drawn instead of "Default rules".
        m.text = "Default rules";
        m.SetStart();
        int next = rand();
        srand(seed);
        Option o;
        expect_same(o, m, next, "construction");

        for (int level : {0, 2, 3, 1, 4}) {
            expect_same_draws(
                o, seed + level,
                [&](RuleModel& x) {
                    // Unlike construction, no start follows the text here, so "Default rules"
                    // remains after SetLevel(4).
                    x.Level(level);
                    if (level == 4)
                        x.text = "Default rules";
                },
                [&](Option& x) { x.SetLevel(level); }, "level " + std::to_string(level));
        }
    }
}

TEST(OptionRules, DefaultRulesSetsTheDefaultSets)
{
    Option o;
    // Level 0 forbids nine codes, so DefaultRules has to allow reactions again and not merely
    // leave them as they were.
    o.SetLevel(0);
    o.DefaultRules();
    for (int code : LEVEL_ORDER)
        EXPECT_EQ(o.IsAllowed(code), code != 1027) << code;
    EXPECT_STREQ(o.GetRuleText(), "Default rules");
    EXPECT_EQ(text_line(o.ballstackmenu.text, 5), "Kill Stack       = OFF");
    EXPECT_EQ(text_line(o.balltetradmenu.text, 1), "No Reaction      = ON");
}

TEST(OptionRules, BallKillingTheStackForcesBallStackDraws)
{
    Option o;
    o.SetLevel(4);
    // Only the current reaction, 3, is allowed. The forced kind then finds nothing different in
    // nine attempts, so no seed can change any of the four kinds.
    for (int i = 0; i < 5; i++)
        o.allowballstack[i] = i == 3;
    o.ruleballstack = 3;
    int others[3] = {o.ruleballtetrad, o.rulestackball, o.ruletetradball};
    for (unsigned seed = 1; seed <= 50; seed++) {
        srand(seed);
        o.NewRule();
        EXPECT_STREQ(o.GetRuleText(), "Same rules!");
        EXPECT_EQ(o.GetRuleBallStack(), 3);
        EXPECT_EQ(o.GetRuleBallTetrad(), others[0]);
        EXPECT_EQ(o.GetRuleStackBall(), others[1]);
        EXPECT_EQ(o.GetRuleTetradBall(), others[2]);
    }
    // With another reaction allowed, the next new rule is always of the stack.
    o.allowballstack[1] = true;
    // Wants a first number that would choose another kind, so a Ball-Stack result proves the
    // forcing. After that one of nine draws must be 1, the only index both allowed and not
    // current.
    unsigned seed = seed_where([] {
        if (rand() % 4 == 0)
            return false;
        for (int i = 0; i < 9; i++)
            if (rand() % 5 == 1)
                return true;
        return false;
    });
    srand(seed);
    o.NewRule();
    EXPECT_STREQ(o.GetRuleText(), "Ball breaks stack!");
    EXPECT_EQ(o.GetRuleBallStack(), 1);
}

TEST(OptionRules, KindWithOnlyItsCurrentReactionAllowedStaysTheSame)
{
    Option o;
    for (int i = 0; i < 7; i++)
        o.allowballtetrad[i] = i == 4;
    o.ruleballtetrad = 4;
    // Any value but 3 would do: 3 would force the Ball-Stack kind and the chosen seed would no
    // longer reach Ball-Tetrad.
    o.ruleballstack = 1;
    unsigned seed = seed_where([] { return rand() % 4 == 1; });
    srand(seed);
    o.NewRule();
    EXPECT_STREQ(o.GetRuleText(), "Same rules!");
    EXPECT_EQ(o.GetRuleBallTetrad(), 4);
}

TEST(OptionRules, StackAndPieceReactionsCoupleWithTheBall)
{
    // kind, index drawn, partner before, partner after
    struct { int kind, pick, before, after; } cases[] = {
        {2, 2, 4, 0}, {2, 2, 1, 1}, {2, 1, 2, 0}, {2, 1, 4, 0}, {2, 0, 2, 2},
        {3, 2, 6, 0}, {3, 2, 3, 3}, {3, 1, 5, 0}, {3, 0, 6, 0}, {3, 0, 4, 4},
    };
    // In {2, 2, 4, 0} a kill ends the join, while {2, 2, 1, 1} leaves a plain break alone. {2, 1,
    // 2, 0} shows the bounce clearing any partner, and {3, 0, 6, 0} shows that even "ignores" ends
    // a joined tetrad.
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.pick << " from " << c.before);
        Option o;
        // Level 4 forbids ball kills stack, so Ball-Stack cannot sit at 3 and override the kind
        // under test.
        o.SetLevel(4);
        bool* sets[2] = {o.allowstackball, o.allowtetradball};
        for (int i = 0; i < 3; i++)
            sets[c.kind - 2][i] = i == c.pick;
        int& own = c.kind == 2 ? o.rulestackball : o.ruletetradball;
        int& partner = c.kind == 2 ? o.ruleballstack : o.ruleballtetrad;
        // Has to differ from the pick, as drawing the current reaction is rejected. own and
        // partner are references, so they show the object's new values after NewRule.
        own = c.pick == 0 ? 1 : 0;
        partner = c.before;
        int other = c.kind == 2 ? o.ruleballtetrad : o.ruleballstack;
        int kind = c.kind, pick = c.pick;
        unsigned seed = seed_where([kind, pick] {
            if (rand() % 4 != kind)
                return false;
            for (int i = 0; i < 9; i++)
                if (rand() % 3 == pick)
                    return true;
            return false;
        });
        srand(seed);
        o.NewRule();
        EXPECT_EQ(own, c.pick);
        EXPECT_EQ(partner, c.after);
        EXPECT_EQ(c.kind == 2 ? o.ruleballtetrad : o.ruleballstack, other);
        EXPECT_STREQ(o.GetRuleText(), ANNOUNCE[c.kind][c.pick]);
    }
    // A new ball reaction leaves the other kinds alone.
    Option o;
    o.SetLevel(4);
    o.rulestackball = 1;
    o.ruleballstack = 0;
    // The first reaction drawn must be 4 itself, since other Ball-Stack indexes are allowed here
    // and an earlier one would be taken instead.
    unsigned seed = seed_where([] {
        if (rand() % 4 != 0)
            return false;
        return rand() % 5 == 4;
    });
    srand(seed);
    o.NewRule();
    EXPECT_EQ(o.GetRuleBallStack(), 4);
    EXPECT_EQ(o.GetRuleStackBall(), 1);
    EXPECT_STREQ(o.GetRuleText(), "Ball joins stack!");
}

TEST(OptionRules, SetStartBeginsAtTheLowestAllowedReactionAboveNone)
{
    Option o;
    // One allowed reaction per kind: the start takes it and no draw moves it.
    const int only[4] = {4, 2, 0, 1};
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < COUNTS[k]; i++) {
            bool* set = k == 0 ? o.allowballstack : k == 1 ? o.allowballtetrad
                      : k == 2 ? o.allowstackball : o.allowtetradball;
            set[i] = i == only[k];
        }
    // Every kind begins away from its only allowed reaction, so reaching 4, 2, 0 and 1 is the work
    // of the start. All ten draws then fail, which also keeps the join at 4 from being reset.
    o.ruleballstack = 0;
    o.ruleballtetrad = 0;
    o.rulestackball = 2;
    o.ruletetradball = 0;
    srand(3);
    o.SetStart();
    EXPECT_EQ(o.GetRuleBallStack(), 4);
    EXPECT_EQ(o.GetRuleBallTetrad(), 2);
    EXPECT_EQ(o.GetRuleStackBall(), 0);
    EXPECT_EQ(o.GetRuleTetradBall(), 1);
    EXPECT_STREQ(o.GetRuleText(), "Same rules!");

    // Only none and killing the stack: the start is the kill, so the first
    // draw is of the stack whatever rand() gives for the kind.
    for (int i = 0; i < 5; i++)
        o.allowballstack[i] = i == 0 || i == 3;
    // The first number picks another kind and the second gives index 0. The start stands at 3, so
    // the first rule must still move Ball-Stack from 3 to 0; from then on the kind is no longer
    // forced.
    unsigned seed = seed_where([] {
        if (rand() % 4 == 0)
            return false;
        int c = rand() % 5;
        return c == 0;
    });
    expect_same_draws(o, seed, [](auto& x) { x.SetStart(); }, [](auto& x) { x.SetStart(); },
                      "none and kill");

    // A kind with nothing allowed keeps its reaction, even a denied one.
    for (int i = 0; i < 3; i++)
        o.allowtetradball[i] = false;
    // Nothing is allowed for this kind, so the start has no pick and each draw of it is rejected,
    // leaving 2 in place.
    o.ruletetradball = 2;
    o.SetStart();
    EXPECT_EQ(o.GetRuleTetradBall(), 2);
}

TEST(OptionRules, TimedFrequenciesAdvanceByWholePeriods)
{
    Option o;
    const Uint32 periods[4] = {15000, 30000, 45000, 60000};
    for (int f = 0; f < 4; f++) {
        SCOPED_TRACE(f);
        o.SetRuleFrequency(f);
        // The tick counter is set by hand, so the periods pass without waiting. RuleFrequencyInit
        // takes the current tick as the start of the first period.
        ticks_set(1000);
        o.RuleFrequencyInit();
        EXPECT_EQ(o.ruleclock, 1000u);
        ticks_set(1000 + periods[f]);
        EXPECT_FALSE(o.RuleFrequencyNow()) << "equal to the period is not yet due";
        ticks_set(1000 + periods[f] + 1);
        EXPECT_TRUE(o.RuleFrequencyNow());
        EXPECT_EQ(o.ruleclock, 1000 + periods[f]);
        EXPECT_FALSE(o.RuleFrequencyNow());
        // A late check: missed periods come one per call, without drift.
        ticks_set(1000 + 3 * periods[f] + 500);
        EXPECT_TRUE(o.RuleFrequencyNow());
        EXPECT_TRUE(o.RuleFrequencyNow());
        EXPECT_FALSE(o.RuleFrequencyNow());
        EXPECT_EQ(o.ruleclock, 1000 + 3 * periods[f]);
    }
    // Across the wrap of the 32-bit tick counter.
    o.SetRuleFrequency(0);
    // The counter wraps after 4096 more ticks and reads 10905 at the check. Unsigned subtraction
    // still gives 15001 elapsed, just over the 15000 period.
    ticks_set(0xFFFFF000u);
    o.RuleFrequencyInit();
    ticks_set(0xFFFFF000u + 15001u);
    EXPECT_TRUE(o.RuleFrequencyNow());
}

TEST(OptionRules, PauseAndResumeKeepThePeriod)
{
    Option o;
    o.SetRuleFrequency(0);
    ticks_set(5000);
    o.RuleFrequencyInit();
    ticks_set(9000);
    // While paused, ruleclock holds elapsed time instead of a start tick: 9000 - 5000 = 4000.
    // Resume turns it back into a start, 19000 - 4000 = 15000, so the two calls must come in
    // pairs.
    o.RuleFrequencyPause();
    EXPECT_EQ(o.ruleclock, 4000u);
    ticks_set(19000);
    o.RuleFrequencyResume();
    EXPECT_EQ(o.ruleclock, 15000u);
    ticks_set(30000);
    EXPECT_FALSE(o.RuleFrequencyNow());
    ticks_set(30001);
    EXPECT_TRUE(o.RuleFrequencyNow()) << "ten seconds later than without the pause";
}

TEST(OptionRules, CountedFrequencies)
{
    Option o;
    ticks_set(0);
    // frequency, balls, lines, due
    struct { int f, balls, lines; bool due; } cases[] = {
        {4, 0, 9, false}, {4, 1, 0, true}, {4, 2, 0, true},
        {5, 2, 0, false}, {5, 3, 0, true}, {5, 4, 0, true},
        {6, 0, 0, false}, {6, 5, 1, true}, {6, 0, 3, true},
        {7, 0, 4, false}, {7, 0, 5, true}, {7, 9, 6, true},
        {8, 9, 9, false}, {9, 9, 9, false}, {-1, 9, 9, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << " " << c.balls << " " << c.lines);
        o.SetRuleFrequency(c.f);
        // Clears both counters; otherwise the balls and lines left by one case would make the next
        // one due too early.
        o.RuleFrequencyInit();
        for (int i = 0; i < c.balls; i++)
            o.RuleFrequencyAddBall();
        o.RuleFrequencyAddLines(c.lines);
        // A very late tick shows that time plays no part in these frequencies, nor in the values
        // 8, 9 and -1, which never come due.
        ticks_set(10000000);
        EXPECT_EQ(o.RuleFrequencyNow(), c.due);
        bool usesBalls = c.f == 4 || c.f == 5;
        bool usesLines = c.f == 6 || c.f == 7;
        // A due rule sets its counter to zero rather than subtracting the threshold: four balls at
        // a threshold of three leave 0, not 1. The counter that is not in use keeps its value.
        EXPECT_EQ(o.ruleballs, usesBalls && c.due ? 0 : c.balls);
        EXPECT_EQ(o.rulelines, usesLines && c.due ? 0 : c.lines) << "no carry-over";
        EXPECT_FALSE(o.RuleFrequencyNow());
        ticks_set(0);
    }
    // The counters keep counting under a timed frequency.
    o.SetRuleFrequency(1);
    o.RuleFrequencyInit();
    o.RuleFrequencyAddBall();
    o.RuleFrequencyAddLines(2);
    o.RuleFrequencyNow();
    EXPECT_EQ(o.ruleballs, 1);
    EXPECT_EQ(o.rulelines, 2);
    // Changing the frequency without RuleFrequencyInit keeps the counts. One ball is already
    // there, so the second is not enough and the third makes the rule due.
    o.SetRuleFrequency(5);
    o.RuleFrequencyAddBall();
    EXPECT_FALSE(o.RuleFrequencyNow());
    o.RuleFrequencyAddBall();
    EXPECT_TRUE(o.RuleFrequencyNow());
}

TEST(OptionRules, RandomRuleFlagOnlySetsTheText)
{
    Option o;
    o.SetRandomRule(true);
    EXPECT_STREQ(o.GetRuleText(), "Random rules");
    o.SetRandomRule(false);
    EXPECT_STREQ(o.GetRuleText(), "Random rules");
    // Starting rules are drawn either way.
    for (bool flag : {false, true}) {
        // Sets the field directly, because SetRandomRule would also write its text. The start must
        // use the same draws with the flag on or off.
        o.randomrule = flag;
        expect_same_draws(o, 42, [](auto& x) { x.SetStart(); }, [](auto& x) { x.SetStart(); },
                          flag ? "random" : "not random");
    }
}
