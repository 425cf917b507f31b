// Touch on the page: a stick on the canvas's left half walks, a drag on its right half turns as the mouse does, a
// pinch steps as the wheel does, a short tap shows or hides the on-screen help and tour buttons.
(function () {
  'use strict';

  var deadZone = 16;           // CSS pixels the finger goes before the stick presses anything
  var stickReach = 60;         // CSS pixels: the drawn stick's radius
  var repeatDelay = 660;       // milliseconds before a held key repeats: the X server's default auto-repeat
  var repeatInterval = 40;     // milliseconds between repeats: its 25 a second
  var tapMilliseconds = 300;   // a touch shorter than this that stayed inside the dead zone is a tap
  var pinchPixelsPerNotch = 100; // CSS pixels of change in the fingers' distance per wheel notch, as a notch scrolls

  var keyUp = 38, keyDown = 40, keySpace = 32;
  var keySideLeft = 97, keySideRight = 122; // 'a' and 'z': the sidesteps

  var texts = {
    en: {help: 'Help', tour: 'Tour'},
    fr: {help: 'Aide', tour: 'Visite'},
  };

  var pointers = {};   // pointerId: {x, y} where each finger on the canvas is
  var gesture = null;  // the one gesture under way: stick, turn, pinch or ended (fingers left over from a pinch)
  var controls = null; // the on-screen buttons, made at the first touch or for a coarse pointer

  // Counts for the page's tests: the keys the stick pressed, and the taps.
  window.vorlaneTouch = {presses: 0, taps: 0};

  function running() {
    return typeof Module === 'object' && Module.vorlaneRunning === 1 && !Module.vorlaneEnded;
  }

  function pressKey(key) {
    if (!running())
      return;
    window.vorlaneTouch.presses++;
    Module._pageKey(key);
  }

  function canvas() {
    return document.getElementById('canvas');
  }

  function count(object) {
    return Object.keys(object).length;
  }

  function distance(a, b) {
    return Math.sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  }

  function pinchDistance() {
    var ids = Object.keys(pointers);
    return distance(pointers[ids[0]], pointers[ids[1]]);
  }

  // The stick's key: its main direction once past the dead zone, or none.
  function stickKey(dx, dy) {
    if (Math.max(Math.abs(dx), Math.abs(dy)) < deadZone)
      return 0;
    if (Math.abs(dy) >= Math.abs(dx))
      return dy < 0 ? keyUp : keyDown;
    return dx < 0 ? keySideLeft : keySideRight;
  }

  function stopRepeats() {
    if (gesture && gesture.timer) {
      clearTimeout(gesture.timer);
      gesture.timer = 0;
    }
  }

  function repeatKey() {
    pressKey(gesture.key);
    gesture.timer = setTimeout(repeatKey, repeatInterval);
  }

  function steerStick(dx, dy) {
    var key = stickKey(dx, dy);
    if (key === gesture.key)
      return;
    stopRepeats();
    gesture.key = key;
    if (key) {
      pressKey(key);
      gesture.timer = setTimeout(repeatKey, repeatDelay);
    }
  }

  function stickElement() {
    var stick = document.getElementById('stick');
    if (!stick) {
      stick = document.createElement('div');
      stick.id = 'stick';
      stick.setAttribute('aria-hidden', 'true');
      var knob = document.createElement('div');
      knob.className = 'knob';
      stick.appendChild(knob);
      document.body.appendChild(stick);
    }
    return stick;
  }

  // The stick's ring where the finger came down, its knob under the finger (kept inside the ring).
  function drawStick(dx, dy) {
    var stick = stickElement();
    var reach = Math.sqrt(dx * dx + dy * dy);
    var scale = reach > stickReach ? stickReach / reach : 1;
    stick.style.left = (gesture.x - stickReach) + 'px';
    stick.style.top = (gesture.y - stickReach) + 'px';
    stick.style.width = stick.style.height = 2 * stickReach + 'px';
    stick.firstChild.style.transform = 'translate(' + dx * scale + 'px, ' + dy * scale + 'px)';
    stick.hidden = false;
  }

  function hideStick() {
    var stick = document.getElementById('stick');
    if (stick)
      stick.hidden = true;
  }

  function endGesture() {
    stopRepeats();
    hideStick();
    gesture = null;
  }

  function endEverything() {
    pointers = {};
    endGesture();
  }

  function makeButton(label, action) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', function () {
      if (running())
        action();
      var target = canvas();
      if (target)
        target.focus();
    });
    return button;
  }

  function language() {
    var lang = (document.documentElement.lang || 'en').split('-')[0];
    return texts[lang] ? texts[lang] : texts.en;
  }

  function makeControls() {
    var text = language();
    controls = document.createElement('div');
    controls.id = 'controls';
    controls.appendChild(makeButton(text.help, function () { Module._pageHelpKey(); }));
    controls.appendChild(makeButton(text.tour, function () { pressKey(keySpace); }));
    document.body.appendChild(controls);
  }

  function showControls(shown) {
    if (!controls)
      makeControls();
    controls.hidden = !shown;
  }

  function onPointerDown(event) {
    if (event.pointerType === 'mouse' || event.target !== canvas())
      return;
    // No compatibility mouse events, no text selection, no zoom.
    event.preventDefault();
    if (!controls)
      showControls(true);
    pointers[event.pointerId] = {x: event.clientX, y: event.clientY};
    var fingers = count(pointers);
    if (fingers === 2 && gesture && gesture.kind !== 'ended') {
      endGesture();
      gesture = {kind: 'pinch', distance: pinchDistance()};
    } else if (fingers === 1) {
      var box = canvas().getBoundingClientRect();
      var left = event.clientX < box.left + box.width / 2;
      gesture = {kind: left ? 'stick' : 'turn', id: event.pointerId, x: event.clientX, y: event.clientY,
                 lastX: event.clientX, key: 0, timer: 0, start: event.timeStamp, moved: false};
    } else {
      endGesture();
      gesture = {kind: 'ended'};
    }
  }

  function onPointerMove(event) {
    if (!(event.pointerId in pointers))
      return;
    event.preventDefault();
    pointers[event.pointerId] = {x: event.clientX, y: event.clientY};
    if (!gesture || !running())
      return;
    if (gesture.kind === 'pinch' && count(pointers) === 2) {
      var now = pinchDistance();
      // Fingers apart step back, together step forward: the wheel's forward notches are positive.
      Module._pageScroll((gesture.distance - now) / pinchPixelsPerNotch);
      gesture.distance = now;
      return;
    }
    if (event.pointerId !== gesture.id)
      return;
    var dx = event.clientX - gesture.x;
    var dy = event.clientY - gesture.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) >= deadZone)
      gesture.moved = true;
    if (gesture.kind === 'stick') {
      drawStick(dx, dy);
      steerStick(dx, dy);
    } else if (gesture.kind === 'turn') {
      Module._pageDrag(event.clientX - gesture.lastX);
      gesture.lastX = event.clientX;
    }
  }

  function onPointerUp(event) {
    if (!(event.pointerId in pointers))
      return;
    delete pointers[event.pointerId];
    var tapped = event.type === 'pointerup' && gesture && gesture.id === event.pointerId && !gesture.moved &&
      event.timeStamp - gesture.start < tapMilliseconds;
    if (event.type === 'pointercancel')
      endEverything();
    else if (gesture && (gesture.id === event.pointerId || gesture.kind === 'pinch' || !count(pointers))) {
      endGesture();
      // Fingers left on the canvas start nothing new until every one has lifted.
      if (count(pointers))
        gesture = {kind: 'ended'};
    }
    if (tapped) {
      window.vorlaneTouch.taps++;
      // A tap the program takes (a row of its help panel, or outside it to close it) leaves the buttons as they are.
      var box = canvas().getBoundingClientRect();
      if (!running() || !Module._pageTap(event.clientX - box.left, event.clientY - box.top))
        showControls(controls.hidden);
    }
  }

  document.addEventListener('pointerdown', onPointerDown, {passive: false});
  document.addEventListener('pointermove', onPointerMove, {passive: false});
  document.addEventListener('pointerup', onPointerUp);
  document.addEventListener('pointercancel', onPointerUp);
  window.addEventListener('blur', endEverything);
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches)
    window.addEventListener('load', function () { showControls(true); });
})();
