// What a sighted player sees change, said in the page's polite live region
// (#status) for a screen reader: loading, the title, a game started,
// paused and resumed, the new rules, the game over with the score, a new
// high score. The game is read after each of its frames through the
// getters of main.cpp; only changes are said.
(function () {
  'use strict';

  var TITLE = 0, PLAY = 1, GAMEOVER = 5;
  var KEPT = 3;        // messages left in the region
  var region = document.getElementById('status');

  function say(text) {
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    while (region.childNodes.length > KEPT)
      region.removeChild(region.firstChild);
  }
  window.klobSay = say;

  say('Loading KLOB\u2026');

  function read() {
    var m = window.Module;
    return {
      screen: m._klob_screen(),
      inGame: m._klob_in_game(),
      nameEntry: m._klob_name_entry(),
      score: m._klob_score(),
      minutes: m._klob_time_limit(),
      messageAt: m._klob_message_at()
    };
  }

  function kind(now) {
    return now.minutes ? 'Timed game of ' + now.minutes + ' minutes' : 'Marathon game';
  }

  // What changed from was to now, in words, or null.
  function change(was, now) {
    if (!was)
      return 'KLOB is ready: the title screen. Return starts a game; the arrow keys and Return choose on the menu.';
    if (now.screen === PLAY && was.screen !== PLAY)
      return was.inGame ? 'Game resumed.' : kind(now) + ' started.';
    if (now.screen === TITLE && was.screen === PLAY)
      return 'Paused: the title screen. Esc resumes the game.';
    if (now.screen === GAMEOVER && was.screen !== GAMEOVER)
      return 'Game over. Score: ' + now.score + '.';
    if (now.nameEntry && !was.nameEntry)
      return 'New high score: ' + now.score + '. Type your name, up to five letters, then press Return.';
    if (was.nameEntry && !now.nameEntry)
      return 'Your name is in the high-score table.';
    if (now.screen === TITLE && was.screen === GAMEOVER)
      return 'The title screen.';
    if (now.screen === TITLE && was.inGame && !now.inGame)
      return 'Game ended: the title screen.';
    // A rule announced at the top of the screen (the first frame of a game
    // shows its welcome, which the start says).
    if (now.screen === PLAY && was.inGame && now.messageAt !== was.messageAt)
      return window.Module.UTF8ToString(window.Module._klob_message());
    return null;
  }

  // The toolchain's main loop calls this after every frame of the game,
  // and no more once the game has ended or failed.
  var was = null;
  window.Module.postMainLoop = function () {
    var now = read();
    if (now.screen < 0)
      return;        // the game has ended: the page's notice says so
    var text = change(was, now);
    if (text)
      say(text);
    was = now;
  };
})();
