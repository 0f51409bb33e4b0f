// KLOB played in Firefox ESR, driven through WebDriver BiDi by npm's
// puppeteer-core: the title, a game started with Return, the falling piece
// moved and turned, Esc pausing and resuming, a marathon game to its end
// with a name in the high-score table, and the table still there after a
// reload; no page errors. Prints a line per check ("ok - ...", "FAIL -
// ...") and exits with 1 on a failure.
//   NODE_PATH=<node_modules> KLOB_SETTINGS=<settings> node firefox.js URL SHOTS_DIR
'use strict';

const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, shots] = process.argv.slice(2);
const TITLE = 0, PLAY = 1, GAMEOVER = 5;

// The ball flies through the falling piece (only the keys move it), and
// the paddles are at their smallest (a lost ball scores 1 in a marathon
// game, so that the short game below makes the table). Put in the page's
// storage as the file a closing page leaves, before the first visit only;
// firefox.py gives them.
const SETTINGS = process.env.KLOB_SETTINGS;

let failed = false;
function check(ok, what) {
  console.log((ok ? 'ok - ' : 'FAIL - ') + what);
  if (!ok)
    failed = true;
  return ok;
}

const sleep = ms => new Promise(done => setTimeout(done, ms));

async function until(page, expression, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await page.evaluate(expression))
      return true;
    await sleep(50);
  }
  return false;
}

const screen = page => page.evaluate('Module._klob_screen()');

async function started(page) {
  return until(page, 'window.Module && Module.calledRun && Module._klob_screen() === 0', 60000);
}

async function key(page, name, hold = 60, after = 120) {
  await page.keyboard.down(name);
  await sleep(hold);
  await page.keyboard.up(name);
  await sleep(after);
}

// The falling piece's cells in the top twelve rows of the well: the
// largest group of touching cells that are lit all over.
const PIECE = `(function () {
  var ctx = document.getElementById('canvas').getContext('2d');
  var data = ctx.getImageData(120, 40, 80, 96).data;
  var lit = {};
  for (var row = 0; row < 12; row++) {
    for (var col = 0; col < 10; col++) {
      var n = 0;
      for (var y = row * 8 + 1; y < row * 8 + 7; y++)
        for (var x = col * 8 + 1; x < col * 8 + 7; x++) {
          var i = (y * 80 + x) * 4;
          if (Math.max(data[i], data[i + 1], data[i + 2]) > 90) n++;
        }
      if (n >= 30) lit[col + ',' + row] = [col, row];
    }
  }
  var best = [];
  Object.keys(lit).forEach(function (k) {
    if (!lit[k]) return;
    var group = [], todo = [lit[k]];
    lit[k] = null;
    while (todo.length) {
      var c = todo.pop();
      group.push(c);
      [[1, 0], [-1, 0], [0, 1], [0, -1]].forEach(function (d) {
        var m = (c[0] + d[0]) + ',' + (c[1] + d[1]);
        if (lit[m]) { todo.push(lit[m]); lit[m] = null; }
      });
    }
    if (group.length > best.length) best = group;
  });
  return best;
})()`;

async function piece(page) {
  for (let i = 0; i < 8; i++) {
    const cells = await page.evaluate(PIECE);
    if (cells.length === 4)
      return cells;
    await sleep(30);
  }
  return [];
}

const left = cells => Math.min(...cells.map(c => c[0]));
const shape = cells => {
  const c0 = left(cells), r0 = Math.min(...cells.map(c => c[1]));
  return cells.map(c => (c[0] - c0) + ',' + (c[1] - r0)).sort().join(' ');
};

const STORED = require('fs').readFileSync(path.join(__dirname, 'stored.js'), 'utf8');

async function play(page) {
  await page.evaluateOnNewDocument(`if (!sessionStorage.getItem('klob-seeded')) {
    sessionStorage.setItem('klob-seeded', '1');
    localStorage.setItem('klob-config-at-close', JSON.stringify({time: Date.now() + 1e9, text: ${JSON.stringify(SETTINGS)}}));
  }`);
  await page.goto(url);
  check(await started(page), 'firefox: the title screen comes up');
  check(await page.evaluate("document.activeElement.id") === 'canvas', 'firefox: the game has the focus');

  await key(page, 'Enter');
  check(await until(page, `Module._klob_screen() === ${PLAY}`, 5000), 'firefox: Return starts a game');
  await sleep(300);
  let cells = await piece(page);
  check(cells.length === 4, `firefox: a falling piece is on the screen (${JSON.stringify(cells)})`);
  await key(page, 'ArrowLeft');
  const moved = await piece(page);
  check(moved.length === 4 && left(moved) === left(cells) - 1 && shape(moved) === shape(cells),
        `firefox: Left moves the piece a column left (${JSON.stringify(cells)} to ${JSON.stringify(moved)})`);
  await key(page, 'ArrowRight');
  await key(page, 'ArrowRight');
  const back = await piece(page);
  check(back.length === 4 && left(back) === left(moved) + 2,
        `firefox: Right twice moves it two columns right (${JSON.stringify(back)})`);
  const square = new Set(back.map(c => c[0])).size === 2;
  if (!square) {
    await key(page, 'ArrowUp');
    const turned = await piece(page);
    check(turned.length === 4 && shape(turned) !== shape(back),
          `firefox: Up turns the piece (${JSON.stringify(turned)})`);
  }
  await page.screenshot({path: path.join(shots, 'firefox-play.png')});

  await key(page, 'Escape');
  check(await until(page, `Module._klob_screen() === ${TITLE}`, 5000), 'firefox: Esc pauses the game');
  await key(page, 'Escape');
  check(await until(page, `Module._klob_screen() === ${PLAY}`, 5000), 'firefox: Esc resumes it');

  // Every piece pressed straight down until the well is full; a game that
  // scored nothing does not make the table, and another is played.
  let entry = false;
  for (let game = 0; game < 3 && !entry; game++) {
    if (game)
      await key(page, 'Enter');
    const end = Date.now() + 120000;
    while (await screen(page) !== GAMEOVER && Date.now() < end)
      await key(page, 'ArrowDown', 600, 50);
    if (!check(await screen(page) === GAMEOVER, 'firefox: a marathon game plays to its end'))
      return;
    console.log(`firefox: game ${game + 1} over, score ${await page.evaluate('Module._klob_score()')}`);
    await sleep(500);
    await key(page, 'Enter');
    entry = await until(page, 'Module._klob_name_entry() === 1', 2000);
  }
  if (!check(entry, 'firefox: the score goes into the high-score table'))
    return;
  for (const letter of ['f', 'o', 'x', 'Enter'])
    await key(page, letter);
  check(await until(page, `(${STORED}).then(function (t) { return !!t && t.indexOf(': fox') >= 0; })`, 10000),
        "firefox: the name is in the browser's storage");
  await page.reload();
  check(await started(page), 'firefox: the title comes up again after a reload');
  const config = await page.evaluate("FS.readFile('/klob/klob-config', {encoding: 'utf8'})");
  check(config.indexOf(': fox') >= 0, 'firefox: the high-score table is kept across the reload');
}

(async function () {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
    defaultViewport: {width: 1200, height: 800}
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', e => errors.push('uncaught: ' + e.message));
    page.on('console', m => { if (m.type() === 'error') errors.push('console.error: ' + m.text()); });
    // A fetch cut short by a reload is no failure.
    page.on('requestfailed', r => {
      const why = (r.failure() && r.failure().errorText) || '';
      if (!/ABORT/i.test(why))
        errors.push('failed load: ' + r.url() + ' ' + why);
    });
    console.log('firefox: ' + await browser.version());
    await play(page);
  } catch (e) {
    check(false, 'firefox: ' + (e.stack || e));
  } finally {
    await browser.close();
  }
  check(errors.length === 0, `firefox: no page errors (${errors.join('; ')})`);
  process.exit(failed ? 1 : 0);
})();
