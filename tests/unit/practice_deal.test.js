// The practice table's dealing and counting (practice/deal.js), run in node over the word list
// the build makes: fresh boards and refills hold the words they promise, the plain deal still
// runs dry, and the page counts a board's words exactly as lexoran-cli solve lists them.
// PRACTICE_WORDS_JS names the built words.js; LEXORAN_CLI the built lexoran-cli.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const deal = require(path.join(__dirname, '..', '..', 'practice', 'deal.js'));

const wordsFile = process.env.PRACTICE_WORDS_JS;
const text = fs.readFileSync(wordsFile, 'utf8').match(/"([^"]*)"/)[1];
const lexicon = deal.makeLexicon(text);

// The page's generator, so that a seed here deals what the page deals.
function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// 'AB[QU]./...' as the page's board setting takes it, and back.
function parse(board) {
  const tile = (t) => t === '.' ? '' : t.replace(/[\[\]]/g, '');
  return board.split('/').flatMap((row) => row.match(/\[[A-Z]{2}\]|[A-Z.]/g).map(tile));
}
function format(tiles) {
  const rows = [];
  for (let r = 0; r < 4; ++r) {
    rows.push(tiles.slice(r * 5, r * 5 + 5)
                  .map((t) => t === '' ? '.' : t.length === 2 ? '[' + t + ']' : t).join(''));
  }
  return rows.join('/');
}

const SETTINGS = [
  {name: 'defaults', pairs: 0.1, blanks: 0},
  {name: 'many two-letter tiles', pairs: 0.3, blanks: 0},
  {name: 'a blank column', pairs: 0.1, blanks: 1},
  {name: 'loose rule', pairs: 0.3, blanks: 0, loose: true},
];

test('fresh boards and refills hold the words they promise', () => {
  for (const s of SETTINGS) {
    let boardsWithPairs = 0;
    for (let seed = 1; seed <= 200; ++seed) {
      const random = seeded(seed);
      const dealer = deal.makeDealer(lexicon, random, s);
      const tiles = dealer.deal();
      const where = s.name + ', seed ' + seed + ': ';
      const fresh = deal.findWords(lexicon, tiles, s.loose);
      assert.ok(fresh.size >= deal.FRESH_WORDS, where + format(tiles) + ' holds ' + fresh.size);
      if (tiles.some((t) => t.length === 2)) ++boardsWithPairs;
      // A game: a word not yet played, its tiles dealt anew, twenty-five times.
      const played = new Set();
      for (let turn = 0; turn < 25; ++turn) {
        const found = deal.findWords(lexicon, tiles, s.loose);
        const open = Array.from(found.keys()).filter((w) => !played.has(w));
        assert.ok(open.length >= deal.LEFT_WORDS,
                  where + 'turn ' + turn + ': ' + format(tiles) + ' leaves ' + open.length);
        const word = open[Math.floor(random() * open.length)];
        played.add(word);
        const before = tiles.slice();
        dealer.refill(tiles, found.get(word), played);
        assert.ok(tiles.every((t, i) => (t === '') === (before[i] === '')),
                  where + 'a refill made or filled a blank tile');
      }
    }
    // The two-letter tiles are not all dealt away by the search for words (beside a blank
    // column a word would need two of them, and such boards rarely qualify).
    if (s.pairs > 0 && s.blanks === 0) {
      assert.ok(boardsWithPairs >= 10, s.name + ': ' + boardsWithPairs);
    }
  }
});

test('the plain deal draws independent letters and boards that run dry', () => {
  let dry = 0;
  for (let seed = 1; seed <= 200; ++seed) {
    const random = seeded(seed);
    const dealer = deal.makeDealer(lexicon, random, {pairs: 0.1, blanks: 0, plain: true});
    const tiles = dealer.deal();
    if (deal.boardWords(lexicon, tiles, false).length === 0) ++dry;
    // A refill deals the played tiles and nothing else, whatever it leaves.
    const before = tiles.slice();
    dealer.refill(tiles, [0, 6, 12, 18, 14], new Set());
    for (let i = 0; i < 20; ++i) {
      if (![0, 6, 12, 18, 14].includes(i)) assert.equal(tiles[i], before[i]);
    }
  }
  assert.ok(dry >= 50, dry + ' of 200 plain boards hold no word');
});

test('a two-letter tile on the board leaves only 6-letter words that take one', () => {
  const cases = [
    // board, rule, some words that count, some that do not
    {board: 'ECARE/PD[EN]NP/BRINE/GAMED', loose: false, yes: [], no: ['BRINE', 'GAMED']},
    {board: 'ECARE/PD[EN]NP/BRINE/GAMED', loose: true, yes: ['BRINE', 'GAMED'], no: []},
    {board: 'SCARE/PLOTS/BR[IN]NE/GAMED', loose: false, yes: ['PAINTS', 'GAINED'],
     no: ['SCARE', 'BRINE']},
    {board: 'SCARE/PLOTS/BRINE/GAMED', loose: false, yes: ['SCARE', 'BRINE'], no: []},
    // Beside a blank column a 6-letter word takes two two-letter tiles.
    {board: '[ST]A.[IN]S/BO.[ER]S/LE.[AN]D/PI.KE', loose: false, yes: ['STAINS'],
     no: ['BAKE', 'PIKE']},
  ];
  for (const c of cases) {
    const tiles = parse(c.board);
    const words = deal.boardWords(lexicon, tiles, c.loose);
    for (const w of c.yes) assert.ok(words.includes(w), c.board + ' ' + w);
    for (const w of c.no) assert.ok(!words.includes(w), c.board + ' ' + w);
    for (const w of words) {
      assert.ok(deal.lengthCounts(w.length, tiles, c.loose), c.board + ' ' + w);
    }
    if (!c.loose && tiles.some((t) => t.length === 2)) {
      assert.ok(words.every((w) => w.length === 6), c.board + ': ' + words);
    }
  }
  const twoLetters = parse('ECARE/PD[EN]NP/BRINE/GAMED');
  assert.equal(deal.lengthCounts(5, twoLetters, false), false);
  assert.equal(deal.lengthCounts(6, twoLetters, false), true);
  assert.equal(deal.lengthCounts(5, twoLetters, true), true);
  assert.equal(deal.lengthCounts(7, twoLetters, true), false);
});

test('the page counts the words lexoran-cli solve lists', (t) => {
  const cli = process.env.LEXORAN_CLI;
  if (!cli) {
    t.skip('LEXORAN_CLI is not set');
    return;
  }
  const boards = ['ECARE/PD[EN]NP/BRINE/GAMED', 'SCARE/PLOTS/BR[IN]NE/GAMED',
                  'SC.RE/PL.TS/BR.NE/GA.ED', '[ST]A.[IN]S/BO.[ER]S/LE.[AN]D/PI.KE'];
  for (let seed = 1; seed <= 12; ++seed) {
    const options = {pairs: [0, 0.1, 0.3][seed % 3], blanks: seed % 4 === 0 ? 1 : 0,
                     plain: seed % 2 === 0};
    const dealer = deal.makeDealer(lexicon, seeded(seed), options);
    const tiles = dealer.deal();
    boards.push(format(tiles));
    // And one after a refill, on the boards that had a word to play.
    const found = deal.findWords(lexicon, tiles, false);
    if (found.size) {
      const [word, used] = found.entries().next().value;
      dealer.refill(tiles, used, new Set([word]));
      boards.push(format(tiles));
    }
  }
  for (const board of boards) {
    const listed = execFileSync(cli, ['solve', board], {encoding: 'utf8'})
                       .split('\n').filter((w) => w).map((w) => w.toUpperCase()).sort();
    const counted = deal.boardWords(lexicon, parse(board), false).sort();
    assert.deepEqual(counted, listed, board);
  }
});
