// What a screen reader reads of the page: the canvas's name and role, and the keys and what they do as text that is
// not shown, in the page's language (vorlane-page.js sets <html lang> to the language the program speaks).
(function () {
  'use strict';

  var texts = {
    en: {
      name: 'Vorlane: a small 3D world to walk through, with a temple, a house, a well, trees and a mirror',
      heading: 'Keys',
      keys: [
        'Up arrow, Down arrow: step forward, back',
        'Left arrow, Right arrow: turn left, right',
        'a, z: step left, right',
        'q, s: step left and turn right, step right and turn left',
        'Return: back to the start',
        'Space: start or stop the tour',
        'g: shadows on or off',
        'h: uniform floor on or off',
        'f: collision on or off',
        'j: mirror on or off',
        'k: fog on or off (flips the shadows too)',
        '7, 1: ambient light brighter, darker',
        '8, 2: light along +x, -x',
        '6, 4: light along +z, -z',
        '9, 3: light up, down',
        'F1: show or hide the keys and the state of each switch; Tab: its next page; Escape: close it',
        'F11: fullscreen on or off',
        'F12: download the picture as a PNG file',
        'Escape: quit',
        'Mouse: drag with the left button to turn; the wheel steps forward and back',
        'Touch: drag on the left half to walk, on the right half to turn; pinch to step forward and back; ' +
          'tap to show or hide the help and tour buttons',
      ],
    },
    fr: {
      name: 'Vorlane : un petit monde en 3D à parcourir, avec un temple, une maison, un puits, des arbres et un ' +
        'miroir',
      heading: 'Touches',
      keys: [
        'Flèche haut, flèche bas : un pas en avant, en arrière',
        'Flèche gauche, flèche droite : tourner à gauche, à droite',
        'a, z : un pas à gauche, à droite',
        'q, s : un pas à gauche et virage à droite, et l\u2019inverse',
        'Entrée : retour au départ',
        'Espace : lancer ou arrêter la visite',
        'g : ombres',
        'h : sol uniforme',
        'f : collisions',
        'j : miroir',
        'k : brouillard (inverse aussi les ombres)',
        '7, 1 : lumière ambiante plus forte, plus faible',
        '8, 2 : lumière vers +x, -x',
        '6, 4 : lumière vers +z, -z',
        '9, 3 : lumière monte, descend',
        'F1 : affiche ou cache les touches et l\u2019état de chaque réglage ; Tab : sa page suivante ; Échap : ' +
          'le ferme',
        'F11 : plein écran ou fenêtre',
        'F12 : télécharge l\u2019image en fichier PNG',
        'Échap : quitter',
        'Souris : glisser avec le bouton gauche pour tourner ; la molette avance et recule',
        'Toucher : glisser sur la moitié gauche pour marcher, sur la moitié droite pour tourner ; pincer pour ' +
          'avancer et reculer ; toucher brièvement pour afficher ou cacher les boutons d\u2019aide et de visite',
      ],
    },
  };

  var lang = document.documentElement.lang;
  var text = texts[lang] || texts.en;

  var keys = document.createElement('div');
  keys.id = 'keys';
  keys.className = 'unseen';
  var heading = document.createElement('h2');
  heading.textContent = text.heading;
  keys.appendChild(heading);
  var list = document.createElement('ul');
  text.keys.forEach(function (line) {
    var item = document.createElement('li');
    item.textContent = line;
    list.appendChild(item);
  });
  keys.appendChild(list);
  document.body.insertBefore(keys, document.body.firstChild);

  // A canvas put in after a stop is a copy of this one, with its name.
  var canvas = document.getElementById('canvas');
  canvas.setAttribute('role', 'application');
  canvas.setAttribute('aria-label', text.name);
  canvas.setAttribute('aria-describedby', 'keys');
})();
