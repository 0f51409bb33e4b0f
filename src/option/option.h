// The game's settings object: play settings and difficulty levels, the rule
// system with its clock, key bindings, high-score tables, the option menus,
// the music choice and the configuration file.
#ifndef KLOB_OPTION_H
#define KLOB_OPTION_H

#include <SDL.h>

#include <stdio.h>
#include <time.h>

#include "text/text.h"

// Rule codes: a kind flag plus the reaction index in the low 10 bits.
enum {
    RULE_BALLSTACK = 1024,
    RULE_BALLTETRAD = 2048,
    RULE_STACKBALL = 4096,
    RULE_TETRADBALL = 8192,
    RULE_INDEX_MASK = 1023
};

// Game modes of the high-score tables.
enum {
    SCORE_MARATHON = 0,
    SCORE_2MIN = 1,
    SCORE_5MIN = 2,
    SCORE_10MIN = 3,
    SCORE_MODES = 4,
    SCORE_PLACES = 10,
    SCORE_NAME_LEN = 5
};

// Music selections: 0 none, 1 shuffle, then the tracks.
enum {
    MUSIC_NONE = 0,
    MUSIC_SHUFFLE = 1,
    MUSIC_FIRST_TRACK = 2,
    MUSIC_TRACKS = 11,
    MUSIC_LAST_TRACK = MUSIC_FIRST_TRACK + MUSIC_TRACKS - 1
};

enum { KEY_BINDINGS = 5 };

// One entry of the configuration file: "key = value" with an optional
// ": name". The key ends at white space or at its first '=' and holds at
// most 79 characters, the name at most 5. A value that does not fit an int
// is read but marked as not fitting.
struct ConfigEntry {
    char key[80];
    long value;
    bool fits;
    char name[SCORE_NAME_LEN + 1];
};

// Reads the next entry from f as the pattern "%79s = %d : %5s\n" would
// (with the key split at '='). Returns the number of fields read, 0 to 3,
// or -1 when only white space was left.
int scan_config_entry(FILE* f, ConfigEntry* e);

// Removes the files that saves of the configuration file at path left when
// they were cut short before their rename: its name, a dot and six letters
// or digits, beside the file WriteConfig replaces, regular files last
// changed more than maxAge seconds before now. Nothing else is touched.
// Returns how many went.
int remove_stale_saves(const char* path, time_t now, int maxAge);

enum { CONFIG_TEXT_MAX = 4096 };   // room for the configuration file's text

class Option;

// The text WriteConfig would write now, into out (size bytes, with a
// terminating 0). Returns its length, or -1 when it does not fit.
int config_text(Option& o, char* out, size_t size);

// Whether the configuration file holds exactly what WriteConfig would
// write now; false when it cannot be read.
bool config_file_current(Option& o);

class Option {
public:
    char* configfile;                           // owned path of the configuration file
    int highscores[SCORE_MODES][SCORE_PLACES];
    char highscorenames[SCORE_MODES][SCORE_PLACES][SCORE_NAME_LEN + 1];
    int ruleballstack;                          // current reactions (indices)
    int ruleballtetrad;
    int rulestackball;
    int ruletetradball;
    int level;                                  // 0 Easy .. 3 Insane, 4 Custom
    int padplacement;
    int padsize;
    int music;
    int currentmusic;
    int rulefrequency;
    int speed;
    int junk;
    Uint32 ruleclock;                           // period start; elapsed time while paused
    Uint32 videoflags;
    int videobpp;
    int audiobuffers;
    int audiofreq;
    int rulelines;
    int ruleballs;
    bool allowballstack[5];
    bool allowballtetrad[7];
    bool allowstackball[3];
    bool allowtetradball[3];
    bool ballspeedsup;
    bool tetspeedup;
    bool randomrule;
    bool marathon;
    bool soundfx;
    char ruletext[100];
    char musicfile[80];
    char highscoretext[256];
    int keys[KEY_BINDINGS];
    int settingkey;                             // controls menu line being set, or -1
    Menu graphicsmenu;
    Menu rulesmenu;
    Menu ballstackmenu;
    Menu balltetradmenu;
    Menu musicmenu;
    Menu controlsmenu;

    Option();
    ~Option();

    // Plain settings.
    int GetLevel();
    int GetSpeed();
    int GetJunk();
    int GetPadPlacement();
    int GetPadSize();
    bool GetTetSpeedUp();
    bool GetBallSpeedsUp();
    bool GetRandomRule();
    bool GetMarathon();
    bool GetSoundFx();
    unsigned int GetVideoFlags();
    int GetVideoBpp();
    int GetAudioBuffers();
    int GetAudioFreq();

    int GetSpeedTetrad();
    float GetSpeedBall();
    int GetPadSizeX();
    int GetPadSizeY();

    void SetSpeed(int value);
    void SetSpeed();
    void SetJunk(int value);
    void SetJunk();
    void SetPadPlacement(int value);
    void SetPadSize(int value);
    void SetTetSpeedUp(bool on);
    void SetBallSpeedsUp(bool on);
    void SetRandomRule(bool on);
    void SetSoundFx(bool on);
    void SetVideoFlags(unsigned int flags);
    void SetVideoBpp(int bpp);
    void SetAudioBuffers(int buffers);
    void SetAudioFreq(int freq);
    void SetMarathon(bool on);
    void SetLevel(int value);
    void SetLevel();

    void DefaultSettings();
    void Reset();

    // Rules.
    int GetRuleBallStack();
    int GetRuleBallTetrad();
    int GetRuleStackBall();
    int GetRuleTetradBall();
    char* GetRuleText();
    bool IsAllowed(int code);
    void AllowRule(int code);
    void DenyRule(int code);
    void DefaultRules();
    void SetStart();
    void NewRule();

    void SetRuleFrequency(int value);
    int GetRuleFrequency();
    void RuleFrequencyInit();
    void RuleFrequencyPause();
    void RuleFrequencyResume();
    void RuleFrequencyAddBall();
    void RuleFrequencyAddLines(int n);
    bool RuleFrequencyNow();

    // Configuration file.
    bool WriteConfig();
    bool ReadConfig();

    // High scores.
    bool InsertScore(long score, const char* name, int mode);
    int GetHighScore(int mode, int place);
    char* GetHighScoreText(int mode);

    // Key bindings.
    int GetKey(int binding);
    void DefaultControls();
    void SetKey();
    bool SetKey(SDLKey key);
    void CancelSetKey();
    bool IsSettingKey();
    void UpdateKeys();

    // Music.
    int GetMusic();
    void SetMusic(int selection);
    const char* GetMusicFile();
    char* GetCurrentMusicFile();

private:
    int* CurrentRule(int kind);
    bool* AllowedSet(int kind);
    bool* AllowedFlag(int code);
    int PickTrack();
    void SetRuleFlag(int code, bool allowed);
    void SetRuleText(const char* text);
    void ApplyEntry(const ConfigEntry& e, const char* name);
    // DefaultSettings without the video and audio settings.
    void DefaultPlaySettings();
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;
};

#endif
