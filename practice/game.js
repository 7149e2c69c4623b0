// The practice table: a word game of 4 x 5 letter tiles, drawn 1:1 from its sprites on one canvas.
//
// Every place below is measured from the game origin O, a fixed point of the game area (canvas
// pixel 60, 370). Lexoran finds O from the New Game button and relies on the offsets, so they
// must not move. Every event goes to the console as one line: PREFIX and a JSON object.
'use strict';

const PREFIX = 'LEXORAN-PRACTICE ';
const OX = 60;
const OY = 370;
const AREA_W = 510;
const AREA_H = 450;

// ---- settings from the address ----------------------------------------------------------------

function readSettings() {
  const q = new URLSearchParams(window.location.search);
  const num = (name, fallback) => {
    const v = q.get(name);
    return v === null || v === '' || isNaN(Number(v)) ? fallback : Number(v);
  };
  return {
    seed: Math.floor(num('seed', Date.now() % 2147483647)),
    round: Math.max(1, num('round', 120)),
    bonusEvery: Math.max(0, Math.floor(num('bonusEvery', 3))),
    shift: ['never', 'always', 'alternate'].includes(q.get('shift')) ? q.get('shift') : 'never',
    pairs: Math.min(1, Math.max(0, num('pairs', 0.1))),
    blanks: Math.min(5, Math.max(0, Math.floor(num('blanks', 0)))),
    board: q.get('board'),
    start: q.get('start') === 'game' ? 'game' : 'screen',
    blocked: Math.max(0, Math.floor(num('blocked', 0))),
    theme: num('theme', 1) === 2 ? 2 : 1,
    deal: q.get('deal') === 'plain' ? 'plain' : 'words',
    rule: q.get('rule') === 'loose' ? 'loose' : 'strict',
  };
}

const settings = readSettings();

// `t`: milliseconds since the page opened, when it happened (a click gives its own time).
function log(event, fields) {
  const line = Object.assign({event: event, t: Math.round(performance.now())}, fields || {});
  console.log(PREFIX + JSON.stringify(line));
}

// A small seeded generator, so that a test sees the same boards for the same seed.
let rngState = settings.seed >>> 0;
function random() {
  rngState = (rngState + 0x6d2b79f5) >>> 0;
  let t = rngState;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}

// ---- words and tiles ------------------------------------------------------------------------

// The word list, and the dealer: by letter position until a board holds enough words, or
// plainly (independent letters, boards that run dry) with deal=plain.
const lexicon = PracticeDeal.makeLexicon(typeof PRACTICE_WORDS === 'string' ? PRACTICE_WORDS : '');
const loose = settings.rule === 'loose';
const dealer = PracticeDeal.makeDealer(lexicon, random, {
  pairs: settings.pairs,
  blanks: settings.blanks,
  plain: settings.deal === 'plain',
  loose: loose,
});

// The words of the board that count and were not played this game.
function wordsLeft() {
  return PracticeDeal.boardWords(lexicon, game.tiles, loose).filter((w) => !game.played.has(w))
      .length;
}

// board=ABCDE/FG[QU]IJ/..... : 4 rows of 5 tiles separated by '/', a tile a letter,
// [XY] a two-letter tile, '.' a blank tile. Returns null when the text is not such a board.
function parseBoard(text) {
  if (!text) return null;
  const rows = text.toUpperCase().split('/');
  if (rows.length !== 4) return null;
  const tiles = [];
  for (const row of rows) {
    const found = row.match(/\[[A-Z]{2}\]|[A-Z]|\./g) || [];
    if (found.join('') !== row || found.length !== 5) return null;
    for (const t of found) tiles.push(t === '.' ? '' : t.replace(/[\[\]]/g, ''));
  }
  return tiles;
}

// ---- pictures -------------------------------------------------------------------------------

const SPRITE_FILES = [
  'tiles', 'small', 'hatch', 'newgame', 'newgame-grey', 'ok', 'ok2', 'playagain', 'letsbegin',
  'bonus', 'box-closed', 'box-empty', 'box-prize',
];
// The second look (theme=2) draws these from img/theme2/ instead; the rest are shared.
const THEMED_FILES = [
  'tiles', 'small', 'newgame', 'newgame-grey', 'ok', 'ok2', 'playagain', 'letsbegin',
];
const sprites = {};

function loadSprites(done) {
  let left = SPRITE_FILES.length;
  for (const name of SPRITE_FILES) {
    const img = new Image();
    const folder = settings.theme === 2 && THEMED_FILES.includes(name) ? 'img/theme2/' : 'img/';
    img.onload = () => {
      if (--left === 0) done();
    };
    img.onerror = () => log('error', {what: 'cannot load ' + folder + name + '.png'});
    img.src = folder + name + '.png';
    sprites[name] = img;
  }
}

// Places, origin-relative (see the layout the reader relies on), turned into canvas pixels.
const at = (dx, dy) => [OX + dx, OY + dy];
const NEW_GAME = at(354, -357);             // 95 x 26
const SHIFT_MARKER = at(-20, -239);         // the hatch fills (x0-20, y0-239)..(x0+13, y0-188)
const tileBox = (c, r, s) => at(s - 10 + 64 * c, -227 + 51 * r);  // 40 x 40
const WORD_BAND = [at(24, -22), at(250, 16)];
const OK_FIRST = at(127, -10);              // 35 x 30, inside (x0+120, y0-15)..(x0+170, y0+25)
const OK_SECOND = at(127, -4);              // 46 x 22, inside (x0+107, y0-20)..(x0+192, y0+32)
const PLAY_AGAIN = at(85, -147);            // 100 x 30, caption inside (x0+97, y0-148)..
const BONUS_TEXT = at(-35, -160);           // 190 x 22, inside (x0-39, y0-165)..(x0+164, y0-130)
const BONUS_BOXES = [at(228, -188), at(228, -96), at(228, 5)];  // centres, boxes 60 x 60
const LETS_BEGIN = at(85, 40);              // 100 x 28, caption inside (x0+80, y0+37)..

// ---- game state -----------------------------------------------------------------------------

const game = {
  screen: 'start',
  number: 0,        // games started so far
  tiles: [],        // 20 texts, index row * 5 + column: 'A', 'QU' or '' (blank)
  selected: [],     // tile indices of the word being built, columns increasing
  played: new Set(),  // words counted this game, upper case
  score: 0,
  words: 0,         // words counted this game
  wordsTotal: 0,    // words counted since the page opened, for the blocked screen
  shifted: false,
  endsAt: 0,
  message: '',
  boxes: [],        // bonus: 'closed', 'empty' or 'prize' shown per box
  prize: 0,
};

function shiftPx() {
  return game.shifted ? 32 : 0;
}

function show(screen) {
  game.screen = screen;
  log('screen', {name: screen, game: game.number});
  draw();
}

function deal() {
  const fixed = parseBoard(settings.board);
  if (settings.board && !fixed) log('error', {what: 'board setting not understood'});
  game.tiles = fixed ? fixed.slice() : dealer.deal();
}

function startGame() {
  game.number += 1;
  game.shifted = settings.shift === 'always' ||
      (settings.shift === 'alternate' && game.number % 2 === 0);
  game.selected = [];
  game.played = new Set();
  game.score = 0;
  game.words = 0;
  game.message = 'Find words: one tile from each column, left to right.';
  game.endsAt = performance.now() + settings.round * 1000;
  deal();
  log('game', {game: game.number, shifted: game.shifted, board: boardText(), round: settings.round,
               words: wordsLeft()});
  show('game');
}

function boardText() {
  const rows = [];
  for (let r = 0; r < 4; ++r) {
    let row = '';
    for (let c = 0; c < 5; ++c) {
      const t = game.tiles[r * 5 + c];
      row += t === '' ? '.' : t.length === 2 ? '[' + t + ']' : t;
    }
    rows.push(row);
  }
  return rows.join('/');
}

function currentWord() {
  return game.selected.map((i) => game.tiles[i]).join('');
}

function clickTile(index) {
  const column = index % 5;
  if (game.tiles[index] === '') return;
  const last = game.selected.length ? game.selected[game.selected.length - 1] % 5 : -1;
  if (column <= last) game.selected = [];  // an earlier or the same column starts over
  game.selected.push(index);
  log('word', {word: currentWord().toLowerCase(), tiles: game.selected.slice()});
  draw();
}

function submit() {
  if (!game.selected.length) return;
  const word = currentWord().toLowerCase();
  const used = game.selected.map((i) => i % 5);
  const needed = [0, 1, 2, 3, 4].filter(
      (c) => [0, 1, 2, 3].some((r) => game.tiles[r * 5 + c] !== ''));
  let verdict = 'ok';
  if (!PracticeDeal.lengthCounts(word.length, game.tiles, loose)) verdict = 'length';
  else if (used.join() !== needed.join()) verdict = 'columns';
  else if (!PracticeDeal.isWord(lexicon, word)) verdict = 'unknown';
  else if (game.played.has(word.toUpperCase())) verdict = 'repeated';
  let points = 0;
  if (verdict === 'ok') {
    points = 10 * word.length + (word.length - 4) * 10;
    game.score += points;
    game.words += 1;
    game.wordsTotal += 1;
    game.played.add(word.toUpperCase());
    dealer.refill(game.tiles, game.selected, game.played);
    game.message = '"' + word.toUpperCase() + '" +' + points;
  } else {
    game.message = '"' + word.toUpperCase() + '" does not count';
  }
  game.selected = [];
  log('submit', {word: word, verdict: verdict, points: points, score: game.score,
                 board: boardText(), left: wordsLeft()});
  if (verdict === 'ok' && settings.blocked > 0 && game.wordsTotal >= settings.blocked) {
    show('blocked');
    return;
  }
  draw();
}

function timeUp() {
  game.selected = [];
  log('gameover', {game: game.number, score: game.score, words: game.words});
  show('timeup');
}

function afterTimeUp() {
  if (settings.bonusEvery > 0 && game.number % settings.bonusEvery === 0) {
    game.boxes = ['closed', 'closed', 'closed'];
    game.prize = Math.floor(random() * 3);
    log('bonus', {game: game.number, prize: game.prize});
    show('bonus');
  } else {
    show('playagain');
  }
}

function newGame() {
  log('newgame', {from: game.screen});
  game.selected = [];
  show('start');
}

// ---- drawing --------------------------------------------------------------------------------

const canvas = document.getElementById('game');
const ctx = canvas.getContext('2d', {alpha: false});
ctx.imageSmoothingEnabled = false;

const AREA = settings.theme === 2 ? 'rgb(60, 30, 70)' : 'rgb(28, 70, 100)';
const BOARD = settings.theme === 2 ? 'rgb(44, 52, 72)' : 'rgb(34, 94, 70)';
const TEXT = 'rgb(232, 238, 246)';
const PANEL = 'rgb(236, 240, 246)';
const PANEL_TEXT = 'rgb(40, 52, 84)';

function sprite(name, x, y) {
  ctx.drawImage(sprites[name], x, y);
}

function text(s, x, y, size, colour, align) {
  ctx.font = 'bold ' + size + 'px "DejaVu Sans", sans-serif';
  ctx.fillStyle = colour;
  ctx.textAlign = align || 'left';
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(s, x, y);
}

function drawTile(index) {
  const [x, y] = tileBox(index % 5, Math.floor(index / 5), shiftPx());
  const t = game.tiles[index];
  const row = game.selected.includes(index) ? 40 : 0;
  if (t === '') {
    ctx.drawImage(sprites.tiles, 27 * 40, 0, 40, 40, x, y, 40, 40);
  } else if (t.length === 1) {
    ctx.drawImage(sprites.tiles, (t.charCodeAt(0) - 65) * 40, row, 40, 40, x, y, 40, 40);
  } else {
    // Two small letters on the bare face: the left one in the tile's left 13 columns, the
    // right one in its right 13, where the reader looks for them.
    ctx.drawImage(sprites.tiles, 26 * 40, row, 40, 40, x, y, 40, 40);
    ctx.drawImage(sprites.small, (t.charCodeAt(0) - 65) * 12, 0, 12, 20, x + 1, y + 10, 12, 20);
    ctx.drawImage(sprites.small, (t.charCodeAt(1) - 65) * 12, 0, 12, 20, x + 27, y + 10, 12, 20);
  }
}

function drawBoard() {
  ctx.fillStyle = BOARD;
  ctx.fillRect(36, 127, 354, 216);
  if (game.shifted) sprite('hatch', SHIFT_MARKER[0], SHIFT_MARKER[1]);
  for (let i = 0; i < 20; ++i) drawTile(i);
}

function drawWordBand() {
  const [[l, t], [r, b]] = WORD_BAND;
  ctx.fillStyle = 'rgb(222, 226, 214)';
  ctx.fillRect(l, t + 2, r - l, b - t - 4);
  // The word being built is the only dark thing in the band.
  let x = l + 8;
  for (const ch of currentWord()) {
    ctx.drawImage(sprites.small, (ch.charCodeAt(0) - 65) * 12, 0, 12, 20, x, t + 9, 12, 20);
    x += 13;
  }
}

function panel(l, t, r, b) {
  ctx.fillStyle = 'rgb(90, 110, 140)';
  ctx.fillRect(l, t, r - l, b - t);
  ctx.fillStyle = PANEL;
  ctx.fillRect(l + 2, t + 2, r - l - 4, b - t - 4);
}

function secondsLeft() {
  return Math.max(0, Math.ceil((game.endsAt - performance.now()) / 1000));
}

function draw() {
  ctx.fillStyle = AREA;
  ctx.fillRect(0, 0, AREA_W, AREA_H);
  // Score, time and messages stand where the reader never looks: the top left and the line
  // above the board.
  const playing = game.screen === 'game';
  text('Score ' + game.score, 12, 32, 15, TEXT);
  if (playing || game.screen === 'timeup') {
    const s = playing ? secondsLeft() : 0;
    text('Time ' + Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0'), 150, 32, 15, TEXT);
  }
  text('Game ' + Math.max(1, game.number), 280, 32, 13, 'rgb(170, 190, 214)');
  sprite(game.screen === 'start' ? 'newgame-grey' : 'newgame', NEW_GAME[0], NEW_GAME[1]);

  switch (game.screen) {
    case 'start':
      text('Word Craft practice table', 255, 150, 22, TEXT, 'center');
      text('Click one tile in each column, left to right,', 255, 200, 13, TEXT, 'center');
      text('then click the word under the board.', 255, 220, 13, TEXT, 'center');
      text('Words of 4 to 6 letters count.', 255, 240, 13, TEXT, 'center');
      sprite('letsbegin', LETS_BEGIN[0], LETS_BEGIN[1]);
      break;
    case 'game':
      text(game.message, 12, 112, 13, 'rgb(250, 226, 150)');
      drawBoard();
      drawWordBand();
      break;
    case 'timeup':
      drawBoard();
      panel(110, 290, 310, 402);
      text("Time's up!", 210, 316, 16, PANEL_TEXT, 'center');
      text('Score ' + game.score, 210, 338, 13, PANEL_TEXT, 'center');
      sprite('ok', OK_FIRST[0], OK_FIRST[1]);
      break;
    case 'bonus':
      text('Double-click the box that holds the prize.', 12, 112, 13, 'rgb(250, 226, 150)');
      sprite('bonus', BONUS_TEXT[0], BONUS_TEXT[1]);
      game.boxes.forEach((state, k) => {
        sprite('box-' + state, BONUS_BOXES[k][0] - 30, BONUS_BOXES[k][1] - 30);
      });
      break;
    case 'bonusdone':
      panel(110, 290, 310, 404);
      text('You found the prize!', 210, 318, 15, PANEL_TEXT, 'center');
      text('+100', 210, 340, 13, PANEL_TEXT, 'center');
      sprite('ok2', OK_SECOND[0], OK_SECOND[1]);
      break;
    case 'playagain':
      text('Game over', 255, 160, 22, TEXT, 'center');
      text('Your score: ' + game.score, 255, 190, 15, TEXT, 'center');
      sprite('playagain', PLAY_AGAIN[0], PLAY_AGAIN[1]);
      break;
    case 'blocked':
      text('The table has stopped answering.', 255, 170, 16, TEXT, 'center');
      text('Press New Game to start over.', 255, 196, 14, TEXT, 'center');
      break;
  }
}

// ---- input ----------------------------------------------------------------------------------

const inBox = (x, y, l, t, w, h) => x >= l && x < l + w && y >= t && y < t + h;

function hitTile(x, y) {
  for (let i = 0; i < 20; ++i) {
    const [l, t] = tileBox(i % 5, Math.floor(i / 5), shiftPx());
    if (inBox(x, y, l, t, 40, 40)) return i;
  }
  return -1;
}

function targetAt(x, y) {
  if (inBox(x, y, NEW_GAME[0], NEW_GAME[1], 95, 26)) return 'newgame';
  switch (game.screen) {
    case 'start':
      if (inBox(x, y, LETS_BEGIN[0], LETS_BEGIN[1], 100, 28)) return 'letsbegin';
      break;
    case 'game': {
      const i = hitTile(x, y);
      if (i >= 0) return 'tile:' + i;
      const [[l, t], [r, b]] = WORD_BAND;
      if (inBox(x, y, l, t, r - l, b - t)) return 'submit';
      break;
    }
    case 'timeup':
      if (inBox(x, y, OK_FIRST[0], OK_FIRST[1], 35, 30)) return 'ok';
      break;
    case 'bonusdone':
      if (inBox(x, y, OK_SECOND[0], OK_SECOND[1], 46, 22)) return 'ok2';
      break;
    case 'playagain':
      if (inBox(x, y, PLAY_AGAIN[0], PLAY_AGAIN[1], 100, 30)) return 'playagain';
      break;
    case 'bonus':
      for (let k = 0; k < 3; ++k) {
        if (inBox(x, y, BONUS_BOXES[k][0] - 30, BONUS_BOXES[k][1] - 30, 60, 60)) return 'box:' + k;
      }
      break;
  }
  return 'none';
}

function canvasPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
}

function onClick(e, double) {
  const [x, y] = canvasPoint(e);
  const target = targetAt(x, y);
  log(double ? 'dblclick' : 'click', {t: Math.round(e.timeStamp),
                                       x: Math.round(e.pageX), y: Math.round(e.pageY),
                                       dx: x - OX, dy: y - OY, target: target,
                                       screen: game.screen});
  if (target === 'newgame') {
    if (game.screen !== 'start') newGame();
    return;
  }
  if (double) {
    if (target.startsWith('box:')) {
      const k = Number(target.slice(4));
      if (k === game.prize) {
        game.boxes[k] = 'prize';
        game.score += 100;
        log('prize', {box: k, score: game.score});
        show('bonusdone');
      } else if (game.boxes[k] === 'closed') {
        game.boxes[k] = 'empty';
        log('emptybox', {box: k});
        draw();
      }
    }
    return;
  }
  if (target === 'letsbegin') startGame();
  else if (target.startsWith('tile:')) clickTile(Number(target.slice(5)));
  else if (target === 'submit') submit();
  else if (target === 'ok') afterTimeUp();
  else if (target === 'ok2') show('playagain');
  else if (target === 'playagain') {
    log('playagain', {game: game.number});
    startGame();
  }
}

canvas.addEventListener('click', (e) => onClick(e, false));
canvas.addEventListener('dblclick', (e) => onClick(e, true));

// ---- placement and time ---------------------------------------------------------------------

// Centred at a whole pixel: a half-pixel offset would make the browser resample every sprite.
function place() {
  const left = Math.max(0, Math.floor((window.innerWidth - AREA_W) / 2));
  canvas.style.left = left + 'px';
  log('zoom', {factor: window.devicePixelRatio, width: window.innerWidth,
               height: window.innerHeight, x0: left + OX, y0: 10 + OY});
}

window.addEventListener('resize', place);

setInterval(() => {
  if (game.screen !== 'game') return;
  if (secondsLeft() <= 0) timeUp();
  else draw();
}, 250);

loadSprites(() => {
  place();
  log('ready', {settings: settings, words: lexicon.words.size});
  if (settings.start === 'game') startGame();
  else show('start');
});
