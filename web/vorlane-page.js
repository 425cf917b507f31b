// The page around Vorlane: checks for WebAssembly and WebGL, hands the address's options and the browser's languages
// to the program, shows the data's download progress, the program's own error messages and its end.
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
      stopped: 'Vorlane has stopped. Reload the page to start it again.',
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
      stopped: 'Vorlane s\u2019est arrêté. Recharger la page le relance.',
      failed: 'Vorlane s\u2019est arrêté sur une erreur : {0}\nRecharger la page le relance.',
    },
  };
  var languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
  var text = texts.en;
  for (var i = 0; i < languages.length; i++) {
    var primary = String(languages[i]).split('-')[0].toLowerCase();
    if (texts[primary]) {
      text = texts[primary];
      break;
    }
  }

  function fill(template, values) {
    return template.replace(/\{(\d)\}/g, function (match, n) { return values[n]; });
  }

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var errorLines = [];  // what the program wrote on standard error: its own messages, shown if it ends on them
  var outputLines = []; // standard output, shown when the program ends before drawing (--help, --version)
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
  function optionArguments(query) {
    var options = [];
    new URLSearchParams(query).forEach(function (value, name) {
      options.push(value === '' ? '--' + name : '--' + name + '=' + value);
    });
    return options;
  }

  // The browser's languages in the form LANGUAGE takes: fr_CA:fr:en.
  function languageList() {
    return languages.map(function (language) { return String(language).replace(/-/g, '_'); }).join(':');
  }

  function showProgress(line) {
    var got = /\((\d+)\/(\d+)\)/.exec(line || '');
    if (got)
      say(fill(text.progress, [(got[1] / 1e6).toFixed(1), (got[2] / 1e6).toFixed(1)]), false);
    else if (!endedOn && line === '')
      status.hidden = true;
  }

  function onEnd(code) {
    endedOn = true;
    var shown = code !== 0 ? errorLines : (Module.vorlaneRunning ? [] : outputLines);
    say((shown.length ? shown.join('\n') + '\n\n' : '') + text.stopped, true);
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
      // The console transcript reaches the browser's console line for line, as it reaches a terminal.
      print: function (line) {
        console.log(line);
        outputLines.push(line);
      },
      printErr: function (line) {
        console.error(line);
        errorLines.push(line);
      },
      setStatus: showProgress,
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
      onExit: onEnd,
      onAbort: onFailure,
    };
    var script = document.createElement('script');
    script.src = 'vorlane.js';
    document.body.appendChild(script);
  }

  say(text.loading, false);
  canvas.addEventListener('mousedown', focusCanvas);
  window.addEventListener('load', focusCanvas);
  window.addEventListener('error', function (event) { onFailure(event.message); });
  if (!webAssemblyPresent())
    say(text.noWasm, true);
  else if (!webGlPresent())
    say(text.noWebGl, true);
  else
    start();
})();
