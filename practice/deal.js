// Dealing and counting for the practice table, kept apart from the page so that node can load
// it too: which words a board holds, which submitted words count, and how tiles are drawn.
//
// A board is 20 tile texts, index row * 5 + column: 'A', 'QU' (a two-letter tile) or '' (blank).
'use strict';

(function(root) {
  const COLUMNS = 5;
  const ROWS = 4;

  // English letter frequencies (per mille): the plain deal draws every tile from these.
  const FREQUENCIES = {
    A: 82, B: 15, C: 28, D: 43, E: 127, F: 22, G: 20, H: 61, I: 70, J: 2, K: 8, L: 40, M: 24,
    N: 67, O: 75, P: 19, Q: 1, R: 60, S: 63, T: 91, U: 28, V: 10, W: 24, X: 2, Y: 20, Z: 1,
  };
  // The two-letter tiles the table deals (the reader knows the small letters of these).
  const PAIRS = ['QU', 'TH', 'ER', 'IN', 'AN', 'ES', 'ON', 'RE', 'ST', 'EN', 'ED', 'HE'];
  const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';

  // What a fresh board must hold, and what a board must still hold after a word's tiles are
  // dealt anew (words not yet played this game).
  const FRESH_WORDS = 20;
  const LEFT_WORDS = 10;
  // Draws before the dealer settles for the richest board it has seen: a setting such as three
  // blank columns leaves no board that qualifies, and the page must still open at once.
  const MAX_DRAWS = 400;
  const DRAWS_A_TILE = 20;
  const DRAWS_A_HALVING = 25;

  // Words of up to six letters as numbers: a letter is a base-27 digit from 1 (a) to 26 (z),
  // in either case, so that a word and its prefixes are looked up without making strings.
  const PREFIX_SPACE = 27 * 27 * 27 * 27;

  // The number of `text` after the digits of `code`, or -1 when it holds other than a to z.
  function extendCode(code, text) {
    for (let i = 0; i < text.length; ++i) {
      const digit = (text.charCodeAt(i) | 32) - 96;
      if (digit < 1 || digit > 26) return -1;
      code = code * 27 + digit;
    }
    return code;
  }

  // A set of word numbers in one typed array, open addressing: made and asked far faster than
  // a Set of strings, which matters since the page builds it on every load.
  function makeCodeSet(expected) {
    let bits = 10;
    while ((1 << bits) < expected * 2) ++bits;
    const keys = new Int32Array(1 << bits);
    const mask = (1 << bits) - 1;
    const slot = (code) => Math.imul(code, 0x9e3779b1) >>> (32 - bits);
    let size = 0;
    return {
      add(code) {
        let i = slot(code);
        while (keys[i] !== 0 && keys[i] !== code) i = (i + 1) & mask;
        if (keys[i] === 0) ++size;
        keys[i] = code;
      },
      has(code) {
        if (code <= 0) return false;
        let i = slot(code);
        while (keys[i] !== 0) {
          if (keys[i] === code) return true;
          i = (i + 1) & mask;
        }
        return false;
      },
      get size() {
        return size;
      },
    };
  }

  // The word list (words separated by spaces) in the forms counting and dealing need: the
  // words of 4 to 6 letters a to z as numbers, a table of the prefixes of up to four letters
  // that some word starts with, and per word length and letter position how often each letter
  // stands there (and each two-letter tile at each place of a 6-letter word), with one added
  // everywhere, so that anything can still come up. The text is read a character at a time,
  // without making a string per word.
  function makeLexicon(text) {
    const words = makeCodeSet(text.length / 6);
    const prefixes = new Uint8Array(PREFIX_SPACE);
    const letterCounts = {};
    for (const length of [4, 5, 6]) {
      letterCounts[length] = Array.from({length: length}, () => new Array(26).fill(1));
    }
    const pairCounts = Array.from({length: 5}, () => new Array(PAIRS.length).fill(1));
    const pairOf = new Int8Array(27 * 27).fill(-1);
    PAIRS.forEach((p, k) => {
      pairOf[extendCode(0, p)] = k;
    });
    const digits = new Int32Array(7);
    let length = 0;  // letters of the word being read; 7 once it cannot be a word
    let code = 0;
    const endWord = () => {
      if (length >= 4 && length <= 6) {
        words.add(code);
        const counts = letterCounts[length];
        for (let i = 0; i < length; ++i) counts[i][digits[i] - 1] += 1;
        if (length === 6) {
          for (let i = 0; i < 5; ++i) {
            const k = pairOf[digits[i] * 27 + digits[i + 1]];
            if (k >= 0) pairCounts[i][k] += 1;
          }
        }
      }
      length = 0;
      code = 0;
    };
    for (let at = 0; at < text.length; ++at) {
      const ch = text.charCodeAt(at);
      if (ch === 32 || ch === 10) {
        endWord();
        continue;
      }
      if (length === 7) continue;
      const digit = (ch | 32) - 96;
      if (digit < 1 || digit > 26 || length === 6) {
        length = 7;
        continue;
      }
      digits[length++] = digit;
      code = code * 27 + digit;
      if (length <= 4) prefixes[code] = 1;
    }
    endWord();
    return {words: words, prefixes: prefixes, letterCounts: letterCounts, pairCounts: pairCounts};
  }

  // Whether `text` (either case) is a word of the lexicon.
  function isWord(lexicon, text) {
    return text.length <= 6 && lexicon.words.has(extendCode(0, text));
  }

  function hasTwoLetterTile(tiles) {
    return tiles.some((t) => t.length === 2);
  }

  // The length rule: 4 to 6 letters; while any tile of the board carries two letters, only
  // 6-letter words (so a word across five columns takes exactly one two-letter tile). `loose`
  // keeps 4 to 6 letters whatever the board holds.
  function lengthCounts(length, tiles, loose) {
    if (length < 4 || length > 6) return false;
    return loose || !hasTwoLetterTile(tiles) || length === 6;
  }

  // Every word of the lexicon the board spells with one tile from each column that has letters,
  // left to right, under the length rule: a Map from each word (upper case) to the indices of
  // the first tiles found that spell it.
  function findWords(lexicon, tiles, loose) {
    const columns = [];
    for (let c = 0; c < COLUMNS; ++c) {
      const list = [];
      for (let r = 0; r < ROWS; ++r) {
        const i = r * COLUMNS + c;
        if (tiles[i] !== '' && !list.some((j) => tiles[j] === tiles[i])) list.push(i);
      }
      if (list.length) columns.push(list);
    }
    const codes = tiles.map((t) => extendCode(0, t));
    const found = new Map();
    const seen = new Set();
    const path = [];
    const sixOnly = !loose && hasTwoLetterTile(tiles);
    const extend = (column, code, length) => {
      if (column === columns.length) {
        if ((sixOnly ? length === 6 : length >= 4) && lexicon.words.has(code) && !seen.has(code)) {
          seen.add(code);
          found.set(path.map((i) => tiles[i]).join('').toUpperCase(), path.slice());
        }
        return;
      }
      for (const i of columns[column]) {
        const grown = length + tiles[i].length;
        if (grown > 6 || codes[i] < 0) continue;
        const next = code * (tiles[i].length === 2 ? 729 : 27) + codes[i];
        if (grown <= 4 && column + 1 < columns.length && !lexicon.prefixes[next]) continue;
        path.push(i);
        extend(column + 1, next, grown);
        path.pop();
      }
    };
    if (columns.length) extend(0, 0, 0);
    return found;
  }

  function boardWords(lexicon, tiles, loose) {
    return Array.from(findWords(lexicon, tiles, loose).keys());
  }

  function pick(weights, random) {
    let total = 0;
    for (const w of weights) total += w;
    let r = random() * total;
    for (let i = 0; i < weights.length; ++i) {
      r -= weights[i];
      if (r < 0) return i;
    }
    return weights.length - 1;
  }

  function plainLetter(random) {
    let total = 0;
    for (const k in FREQUENCIES) total += FREQUENCIES[k];
    let r = random() * total;
    for (const k in FREQUENCIES) {
      r -= FREQUENCIES[k];
      if (r < 0) return k;
    }
    return 'E';
  }

  // Where a tile of `column` stands in the words the board can make: the word length and the
  // letter positions it may take, more than one when two-letter tiles in other columns may
  // stand before it in one word and after it in another.
  function positionsOf(kinds, column, twoLetters) {
    const filled = [];
    for (let c = 0; c < COLUMNS; ++c) if (kinds[c] !== 'blank' || c === column) filled.push(c);
    const k = filled.indexOf(column);
    if (!twoLetters && !filled.some((c) => kinds[c] === 'pairs')) {
      const length = Math.min(6, Math.max(4, filled.length));
      return {length: length, at: [Math.min(k, length - 1)]};
    }
    // Six letters: beyond one letter a column, a word takes `extra` two-letter tiles, this
    // tile's own among them when it is one.
    const others = filled.filter((c) => c !== column && kinds[c] === 'pairs');
    const before = others.filter((c) => c < column).length;
    const after = others.length - before;
    const fromOthers = Math.max(0, 6 - filled.length - (twoLetters ? 1 : 0));
    const low = Math.max(0, fromOthers - after);
    const high = Math.max(low, Math.min(fromOthers, before));
    const last = twoLetters ? 4 : 5;
    const at = [];
    for (let p = low; p <= high; ++p) at.push(Math.min(k + p, last));
    return {length: 6, at: at};
  }

  // The dealer of one page: `random` is its seeded sequence; `options` the page's settings
  // (pairs, blanks, plain, loose).
  function makeDealer(lexicon, random, options) {
    const pairs = options.pairs;
    const loose = !!options.loose;

    // Two-letter tiles leave few words (6 letters only, one such tile in each): when draws keep
    // failing, the chance of one is halved every DRAWS_A_HALVING draws.
    function pairChanceAt(draw) {
      return pairs / Math.pow(2, Math.floor(draw / DRAWS_A_HALVING));
    }

    function plainTile() {
      return random() < pairs ? PAIRS[Math.floor(random() * PAIRS.length)] : plainLetter(random);
    }

    // A tile for `column` drawn as the game's own words would have it: a letter with the
    // frequency of letters at its place in words of the length the board makes, a two-letter
    // tile with the frequency of that pair there.
    function positionalTile(kinds, column, twoLetters) {
      const place = positionsOf(kinds, column, twoLetters);
      const at = place.at[Math.floor(random() * place.at.length)];
      if (twoLetters) return PAIRS[pick(lexicon.pairCounts[at], random)];
      return LETTERS[pick(lexicon.letterCounts[place.length][at], random)];
    }

    // Per column: 'blank', 'pairs' (a two-letter tile in it) or 'letters'.
    function kindsOf(tiles) {
      const kinds = [];
      for (let c = 0; c < COLUMNS; ++c) {
        const column = [0, 1, 2, 3].map((r) => tiles[r * COLUMNS + c]);
        kinds.push(column.every((t) => t === '') ? 'blank' :
                   column.some((t) => t.length === 2) ? 'pairs' : 'letters');
      }
      return kinds;
    }

    function blankColumns() {
      return [0, 1, 2, 3, 4].sort(() => random() - 0.5).slice(0, options.blanks);
    }

    function plainBoard() {
      const tiles = Array.from({length: 20}, plainTile);
      if (options.blanks > 0) {
        for (const c of blankColumns()) for (let r = 0; r < ROWS; ++r) tiles[r * COLUMNS + c] = '';
      }
      return tiles;
    }

    // A board drawn by letter position. As many tiles as the chance gives carry two letters,
    // but they stand in as few columns as a word takes them from (one, or more beside blank
    // columns), since a word takes exactly the letters beyond one a column from them.
    function positionalBoard(pairChance) {
      const blanks = options.blanks > 0 ? blankColumns() : [];
      const kinds = [];
      for (let c = 0; c < COLUMNS; ++c) kinds.push(blanks.includes(c) ? 'blank' : 'letters');
      const filled = [0, 1, 2, 3, 4].filter((c) => kinds[c] !== 'blank');
      let pairTiles = 0;
      for (let i = 0; i < ROWS * filled.length; ++i) pairTiles += random() < pairChance ? 1 : 0;
      const pairColumns = [];
      while (pairTiles > 0 && pairColumns.length < Math.max(1, 6 - filled.length)) {
        const rest = filled.filter((c) => !pairColumns.includes(c));
        if (!rest.length) break;
        pairColumns.push(rest[Math.floor(random() * rest.length)]);
      }
      const isPair = new Array(20).fill(false);
      const slots = [];
      for (const c of pairColumns) for (let r = 0; r < ROWS; ++r) slots.push(r * COLUMNS + c);
      for (let n = Math.min(pairTiles, slots.length); n > 0; --n) {
        const k = Math.floor(random() * slots.length);
        isPair[slots[k]] = true;
        kinds[slots[k] % COLUMNS] = 'pairs';
        slots.splice(k, 1);
      }
      const tiles = new Array(20).fill('');
      for (let i = 0; i < 20; ++i) {
        const c = i % COLUMNS;
        if (kinds[c] !== 'blank') tiles[i] = positionalTile(kinds, c, isPair[i]);
      }
      return tiles;
    }

    // A fresh board: plainly, or drawn again until it holds FRESH_WORDS countable words.
    function deal() {
      if (options.plain) return plainBoard();
      let best = null;
      let bestCount = -1;
      for (let draw = 0; draw < MAX_DRAWS; ++draw) {
        const tiles = positionalBoard(pairChanceAt(draw));
        const count = boardWords(lexicon, tiles, loose).length;
        if (count >= FRESH_WORDS) return tiles;
        if (count > bestCount) {
          best = tiles;
          bestCount = count;
        }
      }
      return best;
    }

    // Deals the tiles at `indices` anew (those of a counted word). Unless plain, they are drawn
    // again until the board holds LEFT_WORDS countable words outside `played` (a Set of upper-
    // case words); when those tiles alone do not get there, another tile of the board joins
    // them every DRAWS_A_TILE draws.
    function refill(tiles, indices, played) {
      if (options.plain) {
        for (const i of indices) tiles[i] = plainTile();
        return;
      }
      const changing = indices.slice();
      let best = null;
      let bestCount = -1;
      for (let draw = 0; draw < MAX_DRAWS; ++draw) {
        if (draw > 0 && draw % DRAWS_A_TILE === 0) {
          const others = [];
          for (let i = 0; i < 20; ++i) if (tiles[i] !== '' && !changing.includes(i)) others.push(i);
          if (others.length) changing.push(others[Math.floor(random() * others.length)]);
        }
        for (const i of changing) tiles[i] = '';
        const kinds = kindsOf(tiles);
        for (const i of changing) {
          if (kinds[i % COLUMNS] === 'blank') kinds[i % COLUMNS] = 'letters';
        }
        // A two-letter tile only joins those of its column, or a board without any.
        const pairChance = pairChanceAt(draw);
        const anyPairs = kinds.includes('pairs');
        for (const i of changing) {
          const c = i % COLUMNS;
          const twoLetters = (!anyPairs || kinds[c] === 'pairs') && random() < pairChance;
          tiles[i] = positionalTile(kinds, c, twoLetters);
        }
        const count = boardWords(lexicon, tiles, loose).filter((w) => !played.has(w)).length;
        if (count >= LEFT_WORDS) return;
        if (count > bestCount) {
          best = tiles.slice();
          bestCount = count;
        }
      }
      for (let i = 0; i < 20; ++i) tiles[i] = best[i];
    }

    return {deal: deal, refill: refill};
  }

  const api = {
    PAIRS: PAIRS,
    FRESH_WORDS: FRESH_WORDS,
    LEFT_WORDS: LEFT_WORDS,
    makeLexicon: makeLexicon,
    isWord: isWord,
    findWords: findWords,
    boardWords: boardWords,
    lengthCounts: lengthCounts,
    makeDealer: makeDealer,
  };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.PracticeDeal = api;
})(this);
