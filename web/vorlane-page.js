// The page around Vorlane: checks for WebAssembly and WebGL, hands the address's options and the browser's languages
// to the program, fetches the program's files showing their progress until the first frame while a worker makes its
// textures (vorlane-textures.js), then shows the program's own error messages and its end.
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
  var refused = false; // no WebGL: the program is not run (and the page has ended on its message)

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
      // A pixel without depth, stencil or antialiasing: the GPU process then makes it in a fraction of a default
      // canvas's time.
      var probe = document.createElement('canvas');
      probe.width = probe.height = 1;
      var attributes = {antialias: false, depth: false, stencil: false};
      var context = window.WebGLRenderingContext &&
        (probe.getContext('webgl', attributes) || probe.getContext('experimental-webgl', attributes));
      // Its resources go at once rather than at the next collection.
      var loser = context && context.getExtension('WEBGL_lose_context');
      if (loser)
        loser.loseContext();
      return !!context;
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

  // The program's folder in the page's memory (WEB_PROGRAM_FOLDER in cmake/web_program.cmake): the program finds its
  // textures there as on the desktop.
  var textureFolder = '/vorlane/textures';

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

  function fetchChecked(name) {
    return fetch(name).then(function (response) {
      if (!response.ok)
        throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      return response;
    });
  }

  // The pieces joined in one array (without a trip through a Blob, which the browser keeps out of the page).
  function joined(pieces) {
    var whole = new Uint8Array(pieces.reduce(function (length, piece) { return length + piece.length; }, 0));
    pieces.reduce(function (at, piece) {
      whole.set(piece, at);
      return at + piece.length;
    }, 0);
    return whole.buffer;
  }

  // The response's bytes, each piece counted in file.loaded as it arrives.
  function countedBytes(response, file, report) {
    file.total = Number(response.headers.get('Content-Length')) || 0;
    file.sized = true;
    report();
    var reader = response.body.getReader();
    var pieces = [];
    function next() {
      return reader.read().then(function (piece) {
        if (piece.done)
          return joined(pieces);
        pieces.push(piece.value);
        file.loaded += piece.value.length;
        report();
        return next();
      });
    }
    return next();
  }

  // WebAssembly code, compiled while it arrives; compiled so, the browser also keeps the compiled code for the next
  // visit. A browser that cannot, or a server that does not call it WebAssembly, has it compiled from the bytes
  // counted beside.
  function compiledCode(name, file, report) {
    return fetchChecked(name).then(function (response) {
      var bytes = countedBytes(response.clone(), file, report);
      var streamed = typeof WebAssembly.compileStreaming === 'function' ?
        WebAssembly.compileStreaming(response) : Promise.reject(new Error('no streaming'));
      return streamed.catch(function () {
        return bytes.then(function (code) { return WebAssembly.compile(code); });
      });
    });
  }

  // The textures (vorlane-textures.js), made once for the page (Start again takes them as they are): two workers make
  // a part each beside the main program's loading (one where the machine has a single core), from the maker the page
  // compiles once; where a worker cannot, the page makes its part; where neither can, the program starts without
  // those files and reports them missing, as on the desktop.
  // textures.value: {blocks: [{archive, index}], source, where, makingMilliseconds}.
  var textures = null;
  var textureParts = navigator.hardwareConcurrency > 1 ? 2 : 1;
  var keptMark = 'vorlane-textures-kept'; // in localStorage once a visit has made them: the next searches the storage

  function texturesKept() {
    try {
      return window.localStorage.getItem(keptMark) === 'yes';
    } catch (e) {
      return true; // unknown: searching costs only the search
    }
  }

  function markTexturesKept() {
    try {
      window.localStorage.setItem(keptMark, 'yes');
    } catch (e) {
      // Without the mark the next visit makes them without searching; storage refused keeps nothing anyway.
    }
  }

  function texturesFromWorker(maker, part) {
    return new Promise(function (resolve, reject) {
      var worker = new Worker('vorlane-textures.js');
      textures.workers.push(worker);
      worker.onmessage = function (event) {
        var answer = event.data;
        if (answer.failed) {
          worker.terminate();
          reject(new Error(answer.failed));
        } else {
          answer.where = 'worker';
          resolve(answer);
        }
      };
      // Its failure is the worker's alone: the page then makes its part itself.
      worker.onerror = function (event) {
        event.preventDefault();
        worker.terminate();
        reject(new Error(event.message));
      };
      worker.postMessage({part: part, parts: textureParts, search: textures.search});
      // The worker searches the storage meanwhile; a module that cannot be handed over leaves it none.
      maker.then(function (module) { worker.postMessage({maker: module}); }).catch(function () {
        worker.postMessage({maker: null});
      });
    });
  }

  // The maker's script in the page, loaded once for every part that needs it.
  var pageMaker = null;

  function texturesInPage(maker, part) {
    if (!pageMaker) {
      pageMaker = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = 'vorlane-textures.js';
        script.onload = resolve;
        script.onerror = function () { reject(new Error('vorlane-textures.js')); };
        document.head.appendChild(script);
      });
    }
    return pageMaker.then(function () {
      return window.vorlaneTextures(maker, part, textureParts, textures.search);
    }).then(function (made) {
      made.where = 'page';
      return made;
    });
  }

  // One part's block, or null when it could not be made.
  function texturePart(maker, part) {
    return (typeof Worker === 'function' ? texturesFromWorker(maker, part) : Promise.reject(new Error()))
      .catch(function () { return texturesInPage(maker, part); })
      .catch(function (problem) {
        console.error('vorlane-textures: ' + problem);
        return null;
      });
  }

  function makeTextures(file, report) {
    textures = {done: false, value: null, workers: [], search: texturesKept()};
    var maker = compiledCode('vorlane-textures.wasm', file, report);
    maker.catch(function () {});
    var parts = [];
    for (var part = 0; part < textureParts; part++)
      parts.push(texturePart(maker, part));
    textures.wait = Promise.all(parts).then(function (made) {
      var blocks = made.filter(function (block) { return block; });
      var places = blocks.map(function (block) { return block.where; }).filter(function (where, i, all) {
        return all.indexOf(where) === i;
      });
      textures.done = true;
      textures.value = {
        blocks: blocks,
        source: blocks.every(function (block) { return block.source === 'stored'; }) ? 'stored' : 'made',
        where: places.sort().reverse().join(' and '),
        makingMilliseconds: Math.max.apply(null, blocks.map(function (block) { return block.makingMilliseconds; })),
      };
      if (textures.value.source === 'made')
        markTexturesKept();
      file.sized = true;
      report();
      return textures.value;
    });
  }

  // Into the program's folder in its memory, where it reads them as on the desktop; a file that cannot be written is
  // left missing, which the program's texture report then names.
  function writeTextures(program, made) {
    try {
      program.FS_createPath('/', textureFolder.slice(1), true, true);
      made.blocks.forEach(function (block) {
        block.index.forEach(function (file) {
          program.FS_createDataFile(textureFolder, file.name, new Uint8Array(block.archive, file.offset, file.length),
                                    true, true, true);
        });
      });
    } catch (problem) {
      console.error('vorlane-textures: ' + problem);
    }
  }

  // Before main: the textures written, or main held until they come. For the benchmark and the tests,
  // program.vorlaneTextureFigures tells where they came from, how long the maker ran and how long main was held for
  // them alone, the rest of the program ready.
  function placeTextures(program) {
    var figures = program.vorlaneTextureFigures = {heldMilliseconds: 0};
    var heldSince = null;
    function place(made) {
      if (heldSince !== null)
        figures.heldMilliseconds = performance.now() - heldSince;
      if (!made.blocks.length)
        return;
      figures.source = made.source;
      figures.where = made.where;
      figures.makingMilliseconds = made.makingMilliseconds;
      writeTextures(program, made);
    }
    if (textures.done)
      return place(textures.value);
    program.monitorRunDependencies = function (left) {
      if (left === 1 && !textures.done)
        heldSince = performance.now();
    };
    program.addRunDependency('vorlane-textures');
    textures.wait.then(function (made) {
      place(made);
      program.removeRunDependency('vorlane-textures');
    });
  }

  // The status line stays until the program has drawn its first frame; the page's files are kept for later visits
  // from then on, out of the first visit's way.
  function hideAtFirstFrame() {
    if (endedOn)
      return;
    if (Module.vorlaneRunning && Module._pageFrameCount() > 0) {
      status.hidden = true;
      keepPageFiles();
    } else {
      requestAnimationFrame(hideAtFirstFrame);
    }
  }

  function runProgram(contents) {
    if (refused)
      return;
    Module.getPreloadedPackage = function () { return contents[1]; };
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
    keepPageFiles();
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
      }, function () {
        placeTextures(program);
      }],
      // The code compiled as it came, instantiated with what the program's script gives it.
      instantiateWasm: function (imports, receive) {
        compiled.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        }).catch(onFailure);
        return {};
      },
      onExit: onEnd,
      onAbort: onFailure,
    };
    var program = window.Module;
    var old = document.getElementById('program');
    if (old)
      old.parentNode.removeChild(old);
    var files = [0, 1, 2, 3].map(function () { return {loaded: 0, total: 0, sized: false}; });
    var report = function () { showProgress(files); };
    if (!textures)
      makeTextures(files[3], report);
    else
      files[3].sized = true;
    var compiled = compiledCode('vorlane.wasm', files[1], report);
    compiled.catch(onFailure);
    var counted = function (name, file) {
      return fetchChecked(name).then(function (response) { return countedBytes(response, file, report); });
    };
    Promise.all([counted('vorlane.js', files[0]), counted('vorlane.data', files[2])]).then(runProgram, onFailure);
  }

  // A second visit then starts without the network (browsers allow workers on https and this machine's addresses).
  var keptOn = false;
  function keepPageFiles() {
    if (keptOn)
      return;
    keptOn = true;
    if ('serviceWorker' in navigator && window.isSecureContext)
      navigator.serviceWorker.register('vorlane-sw.js').catch(function () {});
  }

  say(text.loading, false);
  canvas.addEventListener('mousedown', focusCanvas);
  window.addEventListener('load', focusCanvas);
  window.addEventListener('error', function (event) { onFailure(event.message); });
  if (!webAssemblyPresent()) {
    say(text.noWasm, true);
  } else {
    // The files are on their way while WebGL is looked for.
    start();
    if (!webGlPresent()) {
      refused = endedOn = true;
      textures.workers.forEach(function (worker) { worker.terminate(); });
      say(text.noWebGl, true);
    }
  }
})();
