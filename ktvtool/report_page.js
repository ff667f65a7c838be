// The script of ktvtool report's page: the cards sorted and picked, and
// each solution played on a canvas, the level's squares stepped through
// its moves and drawn with the tiles the page carries once. It needs
// nothing beyond the page.
"use strict";
(function () {
  var sheet = document.getElementById("tiles");
  var pieces = sheet.getAttribute("data-pieces");  // the piece of each tile of the sheet, left to right
  var seam = sheet.getAttribute("data-seam");
  var list = document.getElementById("cards");
  var cards = Array.prototype.slice.call(list.querySelectorAll(".card"));

  function value(card, name) {
    var text = card.getAttribute("data-" + name);
    return text === null ? null : Number(text);
  }

  // The most first; levels without the value (not searched, not solved) last.
  function most(name) {
    return function (a, b) {
      var x = value(a, name), y = value(b, name);
      if (x === y) return 0;
      if (x === null) return 1;
      if (y === null) return -1;
      return y - x;
    };
  }

  // What needs the designer first comes first.
  var ANSWER_ORDER = { "unplayable": 0, "no-solution": 1, "unknown": 2, "solved": 3 };
  var SORTS = {
    number: function () { return 0; },
    answer: function (a, b) {
      return ANSWER_ORDER[a.getAttribute("data-answer")] - ANSWER_ORDER[b.getAttribute("data-answer")] ||
        value(b, "problems") - value(a, "problems");
    },
    positions: most("positions"),
    pushes: most("pushes")
  };

  function sortCards(order) {
    var compare = SORTS[order] || SORTS.number;
    cards.slice().sort(function (a, b) {
      return compare(a, b) || value(a, "position") - value(b, "position");
    }).forEach(function (card) { list.appendChild(card); });
  }

  var SHOWS = {
    all: function () { return true; },
    solved: function (card) { return card.getAttribute("data-answer") === "solved"; },
    unsolved: function (card) { return card.getAttribute("data-answer") !== "solved"; },
    problems: function (card) { return value(card, "problems") > 0; }
  };

  function showCards(which) {
    var keep = SHOWS[which] || SHOWS.all, shown = 0;
    cards.forEach(function (card) {
      card.hidden = !keep(card);
      if (!card.hidden) shown++;
    });
    document.getElementById("shown").textContent =
      shown === cards.length ? "" : shown + " of " + cards.length + " levels shown";
  }

  var sortChoice = document.getElementById("sort"), showChoice = document.getElementById("show");
  sortChoice.addEventListener("change", function () { sortCards(sortChoice.value); });
  showChoice.addEventListener("change", function () { showCards(showChoice.value); });

  // A picture drawn no smaller than its pixels is scaled up on the screen,
  // and only then keeps its pixels square; one drawn smaller is smoothed.
  function crisp(picture) {
    var shown = picture.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    picture.classList.toggle("pixelated", shown >= Number(picture.getAttribute("width")) - 0.5);
  }
  function crispAll() {
    Array.prototype.forEach.call(document.querySelectorAll(".board img, .board canvas"), crisp);
  }
  window.addEventListener("resize", crispAll);
  crispAll();

  var STEPS = { l: -1, r: 1 };

  // A level's squares, from the card's board: '#' wall, ' ' floor, '.'
  // target, '$' box, '*' box on target, '@' character, '+' character on
  // target, '~' the floor outside the walls.
  function Level(board) {
    var rows = board.split("|");
    this.columns = rows[0].length;
    this.rows = rows.length;
    this.ground = [];
    this.boxes = [];
    for (var r = 0; r < rows.length; r++) {
      for (var c = 0; c < this.columns; c++) {
        var piece = rows[r].charAt(c);
        this.ground.push(".*+".indexOf(piece) >= 0 ? "." : "#~".indexOf(piece) >= 0 ? piece : " ");
        this.boxes.push(piece === "$" || piece === "*");
        if (piece === "@" || piece === "+") this.start = r * this.columns + c;
      }
    }
    this.firstBoxes = this.boxes.slice();
  }

  Level.prototype.reset = function () {
    this.boxes = this.firstBoxes.slice();
    this.character = this.start;
  };

  // Moves made by the search are legal: a capital pushes the box ahead.
  Level.prototype.play = function (move) {
    var lower = move.toLowerCase();
    var step = lower in STEPS ? STEPS[lower] : lower === "u" ? -this.columns : this.columns;
    this.character += step;
    if (move !== lower) {
      this.boxes[this.character] = false;
      this.boxes[this.character + step] = true;
    }
  };

  Level.prototype.pieceAt = function (square) {
    if (square === this.character) return "@";
    if (this.boxes[square]) return this.ground[square] === "." ? "*" : "$";
    return this.ground[square];
  };

  // As the still picture is drawn: a tile every pitch pixels, the seams
  // between them in the board frame's colour.
  Level.prototype.draw = function (canvas) {
    var context = canvas.getContext("2d"), tile = sheet.naturalHeight, pitch = tile + 1;
    context.imageSmoothingEnabled = false;
    context.fillStyle = seam;
    context.fillRect(0, 0, canvas.width, canvas.height);
    for (var square = 0; square < this.ground.length; square++) {
      var x = square % this.columns * pitch, y = Math.floor(square / this.columns) * pitch;
      context.drawImage(sheet, pieces.indexOf(this.pieceAt(square)) * pitch, 0, tile, tile, x, y, tile, tile);
    }
  };

  // The longest solution plays in about twenty seconds; a short one at the
  // pace of render's animations.
  function delayOf(moves) { return Math.max(25, Math.min(150, 20000 / Math.max(1, moves.length))); }

  function Player(card) {
    var figure = card.querySelector(".board");
    this.card = card;
    this.still = figure.querySelector("img");
    this.level = new Level(figure.getAttribute("data-board"));
    this.moves = card.querySelector(".lurd code").textContent;
    this.pushes = this.pushesIn(this.moves.length);
    this.canvas = document.createElement("canvas");
    this.canvas.width = Number(this.still.getAttribute("width"));
    this.canvas.height = Number(this.still.getAttribute("height"));
    this.canvas.setAttribute("width", this.canvas.width);
    this.canvas.setAttribute("height", this.canvas.height);
    this.canvas.hidden = true;
    figure.appendChild(this.canvas);
    this.scrub = card.querySelector(".scrub");
    this.counter = card.querySelector(".counter");
    this.playButton = card.querySelector(".play");
    this.timer = null;
    this.at = 0;
    this.level.reset();
  }

  // The position after the first `at` moves, from the start: as quick as
  // stepping, and a move back needs no undoing.
  Player.prototype.show = function (at) {
    at = Math.max(0, Math.min(this.moves.length, at));
    if (at < this.at) {
      this.level.reset();
      this.at = 0;
    }
    for (; this.at < at; this.at++) this.level.play(this.moves.charAt(this.at));
    var pushes = this.pushesIn(this.at);
    if (this.canvas.hidden) {
      this.canvas.hidden = false;
      this.still.hidden = true;
    }
    this.level.draw(this.canvas);
    crisp(this.canvas);
    this.scrub.value = String(this.at);
    this.counter.textContent = this.at === this.moves.length
      ? "solved: " + this.moves.length + " moves, " + this.pushes + " pushes"
      : "move " + this.at + " of " + this.moves.length + ", push " + pushes + " of " + this.pushes;
    this.card.setAttribute("data-at", String(this.at));
  };

  Player.prototype.pushesIn = function (at) {
    return this.moves.slice(0, at).replace(/[lurd]/g, "").length;
  };

  Player.prototype.pause = function () {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.playButton.textContent = "Play";
  };

  Player.prototype.play = function () {
    var player = this;
    if (this.at === this.moves.length) this.show(0);
    this.playButton.textContent = "Pause";
    function next() {
      player.show(player.at + 1);
      player.timer = player.at < player.moves.length ? setTimeout(next, delayOf(player.moves)) : null;
      if (player.timer === null) player.pause();
    }
    this.timer = setTimeout(next, delayOf(this.moves));
    this.show(this.at);
  };

  var players = [];
  function playerOf(card) {
    var index = cards.indexOf(card);
    if (!players[index]) players[index] = new Player(card);
    return players[index];
  }

  function copy(card, button) {
    var code = card.querySelector(".lurd code");
    function done() {
      button.textContent = "Copied";
      setTimeout(function () { button.textContent = "Copy"; }, 1500);
    }
    // Where the clipboard is closed to a page from a disk, the moves are
    // left selected, to be copied by hand.
    function select() {
      window.getSelection().selectAllChildren(code);
      if (document.execCommand && document.execCommand("copy")) done();
    }
    if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(code.textContent).then(done, select);
    else select();
  }

  list.addEventListener("click", function (event) {
    var card = event.target.closest(".card");
    if (!card || card.getAttribute("data-answer") !== "solved") return;
    var button = event.target.closest("button"), target = event.target;
    if (button && button.classList.contains("copy")) return copy(card, button);
    var player;
    if (button || target.closest(".board")) player = playerOf(card);
    else return;
    if (!button || button.classList.contains("play")) {
      if (player.timer === null) player.play();
      else player.pause();
    } else if (button.classList.contains("restart")) {
      player.pause();
      player.show(0);
    } else if (button.classList.contains("back")) {
      player.pause();
      player.show(player.at - 1);
    } else if (button.classList.contains("step")) {
      player.pause();
      player.show(player.at + 1);
    }
  });

  list.addEventListener("input", function (event) {
    if (!event.target.classList.contains("scrub")) return;
    var player = playerOf(event.target.closest(".card"));
    player.pause();
    player.show(Number(event.target.value));
  });
})();
