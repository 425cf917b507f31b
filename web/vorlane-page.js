// The page around Vorlane: checks for WebAssembly and WebGL, hands the address's options and the browser's languages
// to the program, fetches the program's files showing their progress until the first frame, then the program's own
// error messages and its end.
(function () {
  'use strict';

  // The page's own few texts, in the first of the browser's languages that has them.
  var texts = {
    en: {
      loading: 'Loading Vorlane…',
      progress: 'Loading Vorlane: {0} of {1} MB',
      noWasm: 'Vorlane needs WebAssembly, which this browser lacks or has turned off. A recent Firefox, Chromium, ' +
        'Chrome, Edge or Safari runs it.',
      noWebGl: 'Vorlane needs WebGL, which this browser lacks or has turned off (look for hardware acceleration ' +
        'or WebGL in its settings). A recent Firefox, Chromium, Chrome, Edge or Safari runs it.',
      stopped: 'Vorlane has stopped.',
      again: 'Start again',
      address: 'On this page the options go in the address, joined by &: index.html?size=800x600&no-overlay',
      failed: 'Vorlane stopped on an error: {0}\nReload the page to start it again.',
    },
    fr: {
      loading: 'Chargement de Vorlane…',
      progress: 'Chargement de Vorlane : {0} sur {1} Mo',
      noWasm: 'Vorlane a besoin de WebAssembly, que ce navigateur n\u2019a pas ou a désactivé. Un Firefox, Chromium, ' +
        'Chrome, Edge ou Safari récent le fait fonctionner.',
      noWebGl: 'Vorlane a besoin de WebGL, que ce navigateur n\u2019a pas ou a désactivé (voir l\u2019accélération ' +
        'matérielle ou WebGL dans ses réglages). Un Firefox, Chromium, Chrome, Edge ou Safari récent le fait ' +
        'fonctionner.',
      stopped: 'Vorlane s\u2019est arrêté.',
      again: 'Relancer',
      address: 'Sur cette page, les options vont dans l\u2019adresse, jointes par & : ' +
        'index.html?size=800x600&no-overlay',
      failed: 'Vorlane s\u2019est arrêté sur une erreur : {0}\nRecharger la page le relance.',
    },
  };
  var languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
  var text = texts.en;
  for (var i = 0; i < languages.length; i++) {
    var primary = String(languages[i]).split('-')[0].toLowerCase();
    if (texts[primary]) {
      text = texts[primary];
      // The program's catalogues are the page's languages: the page speaks the language the program does.
      document.documentElement.lang = primary;
      break;
    }
  }

  function fill(template, values) {
    return template.replace(/\{(\d)\}/g, function (match, n) { return values[n]; });
  }

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var maxKeptLines = 200; // of each output: a long session prints without end, the page keeps the last ones
  var errorLines = [];  // what the program wrote on standard error: its own messages, shown if it ends on them
  var outputLines = []; // standard output before the first frame, shown when the program ends there (--help, --version)
  var endedOn = false;

  function say(message, asMessage) {
    status.textContent = message;
    status.className = asMessage ? 'message' : '';
    status.hidden = false;
  }

  function webAssemblyPresent() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }

  function webGlPresent() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  // ?size=800x600&tour-speed=2&no-overlay gives --size=800x600 --tour-speed=2 --no-overlay, in the address's order.
  // webgl is the page's own: webgl=1 asks the program's context for WebGL 1 alone (vorlaneWebglVersion).
  function optionArguments(query) {
    var options = [];
    new URLSearchParams(query).forEach(function (value, name) {
      if (name !== 'webgl')
        options.push(value === '' ? '--' + name : '--' + name + '=' + value);
    });
    return options;
  }

  // The browser's languages in the form LANGUAGE takes: fr_CA:fr:en.
  function languageList() {
    return languages.map(function (language) { return String(language).replace(/-/g, '_'); }).join(':');
  }

  // The program's files, fetched by the page itself so that the progress line counts every byte the page loads.
  var programFiles = ['vorlane.js', 'vorlane.wasm', 'vorlane.data'];

  function showProgress(files) {
    // The whole is known once every file's length has come.
    if (!files.every(function (file) { return file.sized; }))
      return;
    var loaded = 0, total = 0;
    files.forEach(function (file) {
      loaded += file.loaded;
      total += Math.max(file.total, file.loaded); // a compressing server's length counts fewer bytes than arrive
    });
    if (!endedOn)
      say(fill(text.progress, [(loaded / 1e6).toFixed(1), (total / 1e6).toFixed(1)]), false);
  }

  // The file's bytes, each piece counted in file.loaded as it arrives.
  function fetchCounting(name, file, report) {
    return fetch(name).then(function (response) {
      if (!response.ok)
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      file.total = Number(response.headers.get('Content-Length')) || 0;
      file.sized = true;
      report();
      var reader = response.body.getReader();
      var pieces = [];
      function next() {
        return reader.read().then(function (piece) {
          if (piece.done)
            return new Blob(pieces).arrayBuffer();
          pieces.push(piece.value);
          file.loaded += piece.value.length;
          report();
          return next();
        });
      }
      return next();
    });
  }

  // The status line stays until the program has drawn its first frame.
  function hideAtFirstFrame() {
    if (endedOn)
      return;
    if (Module.vorlaneRunning && Module._pageFrameCount() > 0)
      status.hidden = true;
    else
      requestAnimationFrame(hideAtFirstFrame);
  }

  function runProgram(contents) {
    Module.wasmBinary = contents[1];
    Module.getPreloadedPackage = function () { return contents[2]; };
    var script = document.createElement('script');
    script.id = 'program';
    script.src = URL.createObjectURL(new Blob([contents[0]], {type: 'text/javascript'}));
    document.body.appendChild(script);
    requestAnimationFrame(hideAtFirstFrame);
  }

  function keep(lines, line) {
    lines.push(line);
    if (lines.length > maxKeptLines)
      lines.shift();
  }

  // The usage's option lines in the address's form, columns kept: "      --size=WIDTHxHEIGHT" gives
  // "      ?size=WIDTHxHEIGHT ", "  -h, --help" gives "  ?help     ".
  function addressForm(line) {
    return line.replace(/^( +)(?:-\w, )?--([a-z][a-z-]*)(=\S+)?/, function (option, indent, name, value) {
      var form = indent + '?' + name + (value || '');
      return form + new Array(option.length - form.length + 1).join(' ');
    });
  }

  // --help and --version: the program's own text in a fixed-width block, the options in the address's form.
  function showUsage(lines) {
    say('', true);
    var block = document.createElement('pre');
    block.textContent = lines.map(addressForm).join('\n');
    status.appendChild(block);
    if (lines.some(function (line) { return /^ +--/.test(line); }))
      status.appendChild(document.createTextNode(text.address + '\n\n'));
    status.appendChild(document.createTextNode(text.stopped));
  }

  function onEnd(code) {
    endedOn = true;
    Module.vorlaneEnded = true;
    if (code === 0 && !Module.vorlaneRunning && outputLines.length) {
      showUsage(outputLines);
    } else {
      var shown = code !== 0 ? errorLines : [];
      say((shown.length ? shown.join('\n') + '\n\n' : '') + text.stopped, true);
    }
    offerRestart();
  }

  // A fresh canvas (the old one keeps the ended program's WebGL context) and the program loaded anew.
  function restart() {
    var fresh = canvas.cloneNode(false);
    fresh.removeAttribute('style');
    canvas.parentNode.replaceChild(fresh, canvas);
    canvas = fresh;
    canvas.addEventListener('mousedown', focusCanvas);
    errorLines = [];
    outputLines = [];
    endedOn = false;
    // The program's script keeps its state in the page's globals, and declares this one without a value: run again,
    // it would find itself started already.
    window.calledRun = undefined;
    status.hidden = true;
    start();
    focusCanvas();
  }

  function offerRestart() {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = 'again';
    button.textContent = text.again;
    button.addEventListener('click', restart);
    status.appendChild(document.createTextNode('\n'));
    status.appendChild(button);
    button.focus();
  }

  function onFailure(what) {
    if (endedOn)
      return;
    endedOn = true;
    say(fill(text.failed, [String(what)]), true);
  }

  function focusCanvas() {
    canvas.focus();
  }

  function start() {
    var query = window.location.search;
    window.Module = {
      canvas: canvas,
      arguments: optionArguments(query),
      vorlaneSizeGiven: new URLSearchParams(query).has('size'),
      vorlaneWebglVersion: new URLSearchParams(query).get('webgl'),
      // The console transcript reaches the browser's console line for line, as it reaches a terminal.
      print: function (line) {
        console.log(line);
        if (!Module.vorlaneRunning)
          keep(outputLines, line);
      },
      printErr: function (line) {
        console.error(line);
        keep(errorLines, line);
      },
      // For the page's tests: how many lines the page holds.
      keptLines: function () { return outputLines.length + errorLines.length; },
      // The program's notice while the graphics are away; an empty one hides it.
      vorlaneNotice: function (line) {
        if (line)
          say(line, true);
        else if (!endedOn)
          status.hidden = true;
      },
      preRun: [function () {
        Module.ENV.LANGUAGE = languageList();
        // No home folder (undefined removes it): screenshots are written to the working folder, then downloaded.
        Module.ENV.HOME = undefined;
      }],
      // The textures are made here rather than downloaded: the program finds them in its folder as on the desktop.
      onRuntimeInitialized: function () {
        var started = performance.now();
        Module._vorlaneMakeTextures();
        Module.vorlaneTextureMilliseconds = performance.now() - started;
      },
      onExit: onEnd,
      onAbort: onFailure,
    };
    var old = document.getElementById('program');
    if (old)
      old.parentNode.removeChild(old);
    var files = programFiles.map(function () { return {loaded: 0, total: 0, sized: false}; });
    var report = function () { showProgress(files); };
    Promise.all(programFiles.map(function (name, i) { return fetchCounting(name, files[i], report); }))
      .then(runProgram, onFailure);
  }

  // A second visit then starts without the network (browsers allow workers on https and this machine's addresses).
  function keepPageFiles() {
    if ('serviceWorker' in navigator && window.isSecureContext)
      navigator.serviceWorker.register('vorlane-sw.js').catch(function () {});
  }

  say(text.loading, false);
  canvas.addEventListener('mousedown', focusCanvas);
  window.addEventListener('load', focusCanvas);
  window.addEventListener('error', function (event) { onFailure(event.message); });
  if (!webAssemblyPresent())
    say(text.noWasm, true);
  else if (!webGlPresent())
    say(text.noWebGl, true);
  else {
    keepPageFiles();
    start();
  }
})();
