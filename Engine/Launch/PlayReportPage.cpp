// The play report's page: fixed markup, styles and script around the play's data. The
// script draws the level in SVG as the map picture does (same colours, +X right, +Y up),
// moves a marker per actor with the time slider and the play button, shows each monster's
// state at that moment, plots the sampled values with hits and state changes marked, and
// lists the timeline, whose entries move the slider. "#t=SECONDS" in the address opens the
// report at that moment.
#include "Launch/PlayReport.h"

// Works in one pass over the input, so the ampersand that starts an entity it has just written is
// not looked at again. A second call would escape that ampersand, and the reader would then see
// the entity's letters instead of the character, so text must go through exactly once, at the
// point where it enters markup. Empty text stays empty. It suits element text and quoted attribute
// values; inside a script block entities are not decoded, which is why the JSON has a function of
// its own.
FString EscapeHtml(const FString& Text)
{
    FString Out;
    // The input's length is the least the result can have; each escaped character makes it grow
    // past that.
    Out.reserve(Text.size());
    for (const char C : Text)
        switch (C)
        {
        // The ampersand needs escaping as much as the brackets do: a title that holds the letters
        // of an entity would otherwise show as the character that entity stands for.
        case '&': Out += "&amp;"; break;
        case '<': Out += "&lt;"; break;
        case '>': Out += "&gt;"; break;
        // The two quotes matter only inside attribute values, where they would end the value
        // early. In element text, such as the page title, the browser decodes them back to the
        // same characters.
        case '"': Out += "&quot;"; break;
        case '\'': Out += "&#39;"; break;
        // UTF-8 text comes through whole although the loop goes byte by byte: every byte of a
        // multi-byte character is 0x80 or above, so none can match a case.
        default: Out += C;
        }
    return Out;
}

FString EscapeJsonForScript(const FString& Json)
{
    FString Out;
    Out.reserve(Json.size());
    for (const char C : Json)
        switch (C)
        {
        case '<': Out += "\\u003c"; break;
        case '>': Out += "\\u003e"; break;
        case '&': Out += "\\u0026"; break;
        // Quotes and backslashes must pass unchanged. They are the JSON's own structure, already
        // placed by the serializer, and escaping them again would make the text unreadable to
        // JSON.parse.
        default: Out += C;
        }
    return Out;
}

namespace
{
// Leaves the head element open: the title and styles follow it, and PageBody closes it. The
// charset stands ahead of the title, so a title with letters beyond ASCII is decoded as UTF-8. The
// policy starts from nothing allowed, then permits inline script, inline styles and images held in
// data addresses. A script, font or image loaded from elsewhere would be blocked by the browser,
// so anything added to the page has to be inline too, or the policy has to change with it. The raw
// string runs to its closing HTML delimiter, so quotes need no escaping.
const char* const PageHead = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:">
)HTML";

// Class names are shared with the script, which joins "box-" and "mark-" to the kinds in the data;
// a new box kind without a rule here gets SVG's default black fill. The track and mark-state rules
// name no stroke colour on purpose of the cascade: the script sets it as an attribute, and a CSS
// rule would override that. The timeline must stay positioned, because show() compares each
// entry's offsetTop with the list's scrollTop, and offsetTop is measured from the nearest
// positioned ancestor. The side column's 470 pixels match plotWidth in the script.
const char* const PageStyle = R"HTML(<style>
body { margin: 0; background: #141419; color: #d9d9e6; font: 14px/1.4 system-ui, sans-serif; }
header { padding: 10px 18px; border-bottom: 1px solid #2a2a33; }
header h1 { font-size: 18px; margin: 0; }
header p { margin: 2px 0 0; color: #9a9aad; }
main { display: grid; grid-template-columns: minmax(0, 1fr) 470px; gap: 14px 18px; padding: 10px 18px; align-items: start; }
#map-holder svg { width: 100%; height: auto; display: block; }
#controls { display: flex; gap: 10px; align-items: center; margin-bottom: 6px; }
#controls input[type=range] { flex: 1; }
#clock { font-variant-numeric: tabular-nums; min-width: 72px; text-align: right; }
button { background: #2a2a38; color: #e6e6f0; border: 1px solid #444458; border-radius: 4px; padding: 4px 10px; cursor: pointer; font: inherit; }
button:hover { background: #383850; }
#states { list-style: none; padding: 0; margin: 0 0 4px; display: flex; flex-wrap: wrap; gap: 2px 16px; max-height: 132px; overflow-y: auto; }
#legend { display: flex; flex-wrap: wrap; gap: 2px 12px; margin: 0 0 6px; color: #9a9aad; font-size: 12px; }
.swatch { display: inline-block; width: 11px; height: 11px; border-radius: 2px; margin-right: 5px; vertical-align: -1px; }
#timeline { position: relative; list-style: none; padding: 0; margin: 8px 0 0; max-height: 260px; overflow-y: auto; border: 1px solid #2a2a33; }
#timeline button { display: block; width: 100%; text-align: left; border: 0; border-radius: 0; background: transparent; padding: 0 8px;
  font: 12px/1.55 ui-monospace, monospace; white-space: pre; overflow: hidden; text-overflow: ellipsis; color: #8a8a9d; }
#timeline li.past button { color: #e6e6f0; }
#timeline li.now button { background: #333348; }
.plot h3 { font-size: 12px; font-weight: 600; margin: 4px 0 0; display: flex; justify-content: space-between; }
.plot h3 .now { font-weight: 400; color: #9a9aad; font-variant-numeric: tabular-nums; }
.plot svg { width: 100%; height: auto; display: block; }
#error { display: none; background: #6b1d1d; color: #fff; padding: 8px 18px; }
svg text { fill: #d9d9e6; font: 10px sans-serif; }
.box-wall { fill: rgb(140,140,153); }
.box-crate { fill: rgb(158,107,56); stroke: rgb(89,56,26); stroke-width: 1.5; }
.box-safezone { fill: rgba(51,191,89,0.30); }
.box-charger { fill: rgba(242,217,51,0.35); }
.box-volume { fill: rgba(89,115,217,0.20); }
.link { stroke: rgb(115,128,158); stroke-width: 1.2; }
.arrow { fill: rgb(115,128,158); }
.marker-navpoint { fill: rgb(179,191,217); }
.marker-wander { fill: none; stroke: rgb(102,204,242); stroke-width: 2; }
.marker-runaway { fill: none; stroke: rgb(242,89,89); stroke-width: 2; }
.marker-start { fill: none; stroke: #fff; stroke-width: 2; }
.track { fill: none; stroke-linecap: round; stroke-linejoin: round; opacity: 0.45; }
.hit { stroke: rgb(255,38,38); stroke-width: 2.5; }
.actor-label { font-size: 12px; paint-order: stroke; stroke: #141419; stroke-width: 3px; }
.plot-line { fill: none; stroke: #e6e6f0; stroke-width: 1.5; }
.plot-axis { stroke: #444458; }
.plot-cursor { stroke: #fff; stroke-width: 1; stroke-dasharray: 3 2; }
.mark-hit { stroke: rgb(255,38,38); stroke-width: 1.5; }
.mark-state { stroke-width: 1.5; }
</style>
)HTML";

// Mostly empty holders that the script finds by id and fills. If an id is missing, the lookup
// gives null and the script's first use of it throws, which ends the drawing and shows the error
// banner; the banner therefore stands first, outside the main grid. The slider counts samples, not
// seconds: its max becomes the number of samples less one, so for samples at 0, 0.5 and 2 seconds
// its places are 0, 1 and 2. The body is left open here, and PageScript closes it.
const char* const PageBody = R"HTML(</head>
<body>
<div id="error" role="alert"></div>
<header><h1 id="title"></h1><p id="subtitle"></p></header>
<main>
  <div id="left">
    <div id="map-holder"></div>
    <ol id="timeline" aria-label="Timeline"></ol>
  </div>
  <div id="side">
    <div id="controls">
      <button id="play" type="button">&#9654; Play</button>
      <input id="time" type="range" min="0" max="0" step="1" value="0" aria-label="Time">
      <span id="clock">0.000 s</span>
    </div>
    <ul id="states"></ul>
    <div id="legend"></div>
    <section id="plots"></section>
  </div>
</main>
)HTML";

// Every control ends in show(index), which redraws the markers, states, plot cursors and timeline
// for one sample. The map's bounds must be complete before scale is computed, since X and Y depend
// on both. Y is flipped for SVG, which is why yaw is negated in each rotation. sampleAt is a
// binary search and needs ascending times: with 0, 0.5, 1 and t = 0.7 it tries 0.5, moves up,
// rejects 1 and returns index 1. stateColor hands out spare colours at first request, so the order
// of drawing decides them. An exception anywhere ends in the banner.
const char* const PageScript = R"HTML(<script>
(function () {
'use strict';
function showError(message) {
  const banner = document.getElementById('error');
  banner.textContent = 'The report could not be drawn: ' + message;
  banner.style.display = 'block';
}
window.addEventListener('error', function (event) { showError(event.message); });
try {
const data = JSON.parse(document.getElementById('report-data').textContent);
const SVG = 'http://www.w3.org/2000/svg';
function el(name, attrs, parent) {
  const node = document.createElementNS(SVG, name);
  for (const key in attrs) node.setAttribute(key, attrs[key]);
  if (parent) parent.appendChild(node);
  return node;
}
function label(parent, x, y, content, cls) {
  const node = el('text', {x: x, y: y}, parent);
  if (cls) node.setAttribute('class', cls);
  node.textContent = content;
  return node;
}
const level = data.level, times = data.times, actors = data.actors;
document.title = 'Play report: ' + level.title;
document.getElementById('title').textContent = 'Play report: ' + level.title;
const end = times.length ? times[times.length - 1] : 0;
document.getElementById('subtitle').textContent = times.length + ' samples over ' + end.toFixed(3) + ' s of game time; ' +
  data.hits.length + ' hits; ' + actors.filter(a => a.kind === 'monster').length + ' monsters';

// State colours: the run settings' own, then spare ones in order of first appearance.
const spare = ['rgb(204,128,230)', 'rgb(128,230,179)', 'rgb(230,179,128)', 'rgb(153,179,255)'];
const stateColors = Object.assign({}, level.stateColors);
let spareUsed = 0;
function stateColor(state) {
  if (!state) return 'rgb(153,153,153)';
  if (!(state in stateColors)) stateColors[state] = spare[spareUsed++ % spare.length];
  return stateColors[state];
}
function stateAt(actor, t) {
  let state = '';
  for (const change of actor.states) { if (change.t <= t + 1e-9) state = change.state; else break; }
  return state;
}

// The map, laid out as the map picture lays it out.
let minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
function grow(x, y) { minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y); }
for (const box of level.boxes) {
  const turn = Math.abs(box.yaw) % 180, square = Math.abs(box.yaw) % 90 === 0;
  const r = Math.hypot(box.ex, box.ey);
  const ex = square ? (turn === 90 ? box.ey : box.ex) : r, ey = square ? (turn === 90 ? box.ex : box.ey) : r;
  grow(box.x - ex, box.y - ey); grow(box.x + ex, box.y + ey);
}
for (const marker of level.markers) grow(marker.x, marker.y);
for (const actor of actors) for (let i = 0; i < times.length; ++i) if (actor.x[i] !== null) grow(actor.x[i], actor.y[i]);
if (!isFinite(minX)) { minX = minY = -500; maxX = maxY = 500; }
const width = 780, margin = 24;
const scale = (width - 2 * margin) / Math.max(1, maxX - minX);
const height = Math.max(300, (maxY - minY) * scale + 2 * margin);
const X = x => margin + (x - minX) * scale, Y = y => margin + (maxY - y) * scale;
const map = el('svg', {id: 'map', width: width, height: height, viewBox: '0 0 ' + width + ' ' + height, role: 'img'});
document.getElementById('map-holder').appendChild(map);
const defs = el('defs', {}, map);
const head = el('marker', {id: 'arrow', viewBox: '0 0 10 10', refX: 10, refY: 5, markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse', markerUnits: 'userSpaceOnUse'}, defs);
el('path', {d: 'M0,0 L10,5 L0,10 z', class: 'arrow'}, head);
el('rect', {x: 0, y: 0, width: width, height: height, fill: '#141419'}, map);
function drawBox(box, parent) {
  el('rect', {class: 'box-' + box.kind, x: -box.ex * scale, y: -box.ey * scale, width: 2 * box.ex * scale, height: 2 * box.ey * scale,
              transform: 'translate(' + X(box.x) + ',' + Y(box.y) + ') rotate(' + (-box.yaw) + ')'}, parent);
}
const volumes = el('g', {id: 'volumes'}, map), walls = el('g', {id: 'walls'}, map);
for (const box of level.boxes) drawBox(box, box.kind === 'wall' || box.kind === 'crate' ? walls : volumes);
const links = el('g', {id: 'links'}, map);
for (const link of level.links) {
  let x0 = X(link[0]), y0 = Y(link[1]), x1 = X(link[2]), y1 = Y(link[3]);
  const length = Math.hypot(x1 - x0, y1 - y0);
  if (length < 1) continue;
  // Short of the target marker and offset sideways, so a two-way pair shows as two arrows.
  const ux = (x1 - x0) / length, uy = (y1 - y0) / length, inset = Math.min(7, length / 3);
  x0 += ux * inset - uy * 2.5; y0 += uy * inset + ux * 2.5; x1 -= ux * inset + uy * 2.5; y1 -= uy * inset - ux * 2.5;
  el('line', {class: 'link', x1: x0, y1: y0, x2: x1, y2: y1, 'marker-end': 'url(#arrow)'}, links);
}
const markers = el('g', {id: 'markers'}, map);
for (const marker of level.markers) {
  const x = X(marker.x), y = Y(marker.y);
  if (marker.kind === 'navpoint') el('circle', {class: 'marker-navpoint', cx: x, cy: y, r: 3.5}, markers);
  else if (marker.kind === 'wander') el('circle', {class: 'marker-wander', cx: x, cy: y, r: 8}, markers);
  else if (marker.kind === 'runaway') el('path', {class: 'marker-runaway', d: 'M' + x + ',' + (y - 10) + ' l9,16 l-18,0 z'}, markers);
  else el('rect', {class: 'marker-start', x: x - 6, y: y - 6, width: 12, height: 12}, markers);
  if (marker.label) label(markers, x + 9, y - 6, marker.label);
}
// Whole tracks, faint: the player's white, each monster's coloured by its state.
const tracks = el('g', {id: 'tracks'}, map);
for (const actor of actors) {
  let points = [], color = null;
  const flush = () => { if (points.length > 1) el('polyline', {class: 'track', points: points.join(' '), stroke: color, 'stroke-width': actor.kind === 'player' ? 2.5 : 3}, tracks); };
  for (let i = 0; i < times.length; ++i) {
    if (actor.x[i] === null) { flush(); points = []; continue; }
    const c = actor.kind === 'player' ? 'rgb(242,242,242)' : actor.kind === 'monster' ? stateColor(stateAt(actor, times[i])) : 'rgb(158,107,56)';
    const point = X(actor.x[i]) + ',' + Y(actor.y[i]);
    if (c !== color && points.length) { const last = points[points.length - 1]; flush(); points = [last]; }
    color = c; points.push(point);
  }
  flush();
}
function sampleAt(t) {
  // The last sample at or before t (the first when t is earlier).
  let lo = 0, hi = times.length - 1;
  while (lo < hi) { const mid = (lo + hi + 1) >> 1; if (times[mid] <= t + 1e-9) lo = mid; else hi = mid - 1; }
  return lo;
}
function firstSampleFrom(t) {
  for (let i = 0; i < times.length; ++i) if (times[i] >= t - 1e-9) return i;
  return Math.max(0, times.length - 1);
}
const hitLayer = el('g', {id: 'hits'}, map);
for (const hit of data.hits) {
  const actor = actors.find(a => a.name === hit.actor);
  if (!actor || !times.length) continue;
  const i = sampleAt(hit.t);
  if (actor.x[i] === null) continue;
  const x = X(actor.x[i]), y = Y(actor.y[i]);
  el('path', {class: 'hit', d: 'M' + (x - 6) + ',' + (y - 6) + ' l12,12 M' + (x + 6) + ',' + (y - 6) + ' l-12,12'}, hitLayer);
}
// One marker per actor, moved by the slider.
const actorLayer = el('g', {id: 'actors'}, map);
// A crowd's names would hide the map: then only the player's is written, and every marker
// names itself when the pointer rests on it.
const crowded = actors.filter(a => a.kind !== 'player').length > 8;
const shown = actors.map(function (actor) {
  const group = el('g', {class: 'actor actor-' + actor.kind, 'data-name': actor.name}, actorLayer);
  const size = actor.kind === 'thing' ? 4 : 7;
  const fill = actor.kind === 'player' ? '#ffffff' : actor.kind === 'thing' ? 'rgb(158,107,56)' : '#999';
  const dot = el('circle', {cx: 0, cy: 0, r: size, fill: fill, stroke: '#141419', 'stroke-width': 1.5}, group);
  const facing = el('line', {x1: 0, y1: 0, x2: size + 9, y2: 0, stroke: fill, 'stroke-width': 2.5}, group);
  const tip = el('title', {}, group);
  const text = label(actorLayer, 0, 0, actor.name, 'actor-label');
  if (crowded && actor.kind !== 'player') text.setAttribute('visibility', 'hidden');
  return {actor: actor, group: group, dot: dot, facing: facing, text: text, tip: tip};
});

// The side panel: each monster's state now, and the timeline.
const stateList = document.getElementById('states');
const stateRows = actors.filter(a => a.kind === 'monster').map(function (actor) {
  const row = document.createElement('li');
  const swatch = document.createElement('span'); swatch.className = 'swatch';
  const name = document.createElement('b'); name.textContent = actor.name + ': ';
  const state = document.createElement('span'); state.className = 'state';
  row.append(swatch, name, state); row.dataset.name = actor.name;
  stateList.appendChild(row);
  return {actor: actor, swatch: swatch, state: state};
});
const slider = document.getElementById('time');
slider.max = String(Math.max(0, times.length - 1));
const timeline = document.getElementById('timeline');
const lines = data.timeline.map(function (line) {
  const item = document.createElement('li');
  const button = document.createElement('button');
  button.type = 'button'; button.textContent = line.text; button.dataset.t = String(line.t);
  button.addEventListener('click', function () { stop(); show(firstSampleFrom(line.t)); });
  item.appendChild(button); timeline.appendChild(item);
  return {t: line.t, item: item};
});

// Numbers as a person reads them: two decimals at most, large ones short ("1M").
const compact = new Intl.NumberFormat('en', {notation: 'compact', maximumFractionDigits: 2});
function shortNumber(value) { return Math.abs(value) >= 10000 ? compact.format(value) : String(+value.toFixed(2)); }

// Plots: one per value, sampled points joined, hits and state changes as upright marks.
const plots = document.getElementById('plots');
const plotWidth = 470, plotHeight = 74, left = 34, right = 6, top = 6, bottom = 14;
const PX = t => left + (end > 0 ? t / end : 0) * (plotWidth - left - right);
const cursors = data.plots.map(function (plot) {
  const box = document.createElement('div'); box.className = 'plot';
  const title = document.createElement('h3');
  const name = document.createElement('span'); name.textContent = plot.label;
  const now = document.createElement('span'); now.className = 'now';
  title.append(name, now); box.appendChild(title);
  const svg = el('svg', {width: plotWidth, height: plotHeight, viewBox: '0 0 ' + plotWidth + ' ' + plotHeight, 'data-value': plot.value, 'data-actor': plot.actor}, box);
  // Every axis starts at 0 (charges and health read against empty); folded, not spread,
  // so that a long play's thousands of points stay within the engine's argument limits.
  const lo = plot.values.reduce((m, v) => v === null ? m : Math.min(m, v), 0);
  let hi = plot.values.reduce((m, v) => v === null ? m : Math.max(m, v), -Infinity);
  if (!(hi > lo)) hi = lo + 1;
  const PY = v => top + (hi - v) / (hi - lo) * (plotHeight - top - bottom);
  el('line', {class: 'plot-axis', x1: left, y1: PY(lo), x2: plotWidth - right, y2: PY(lo)}, svg);
  el('line', {class: 'plot-axis', x1: left, y1: top, x2: left, y2: plotHeight - bottom}, svg);
  label(svg, 4, PY(hi) + 4, shortNumber(hi));
  label(svg, 4, PY(lo) + 4, shortNumber(lo));
  label(svg, plotWidth - right - 34, plotHeight - 2, end.toFixed(1) + ' s');
  for (const mark of plot.marks) {
    const x = PX(mark.t);
    const line = el('line', {class: 'mark-' + mark.kind, x1: x, y1: top, x2: x, y2: plotHeight - bottom}, svg);
    if (mark.kind === 'state') line.setAttribute('stroke', stateColor(mark.state));
    const tip = el('title', {}, line); tip.textContent = mark.t.toFixed(3) + ' s: ' + mark.text;
  }
  let run = [];
  const flush = () => { if (run.length) el('polyline', {class: 'plot-line', points: run.join(' ')}, svg); run = []; };
  plot.values.forEach(function (v, i) { if (v === null) flush(); else run.push(PX(times[i]).toFixed(1) + ',' + PY(v).toFixed(1)); });
  flush();
  const cursor = el('line', {class: 'plot-cursor', x1: left, y1: top, x2: left, y2: plotHeight - bottom}, svg);
  plots.appendChild(box);
  return {plot: plot, cursor: cursor, now: now};
});

// The legend: the states' colours as the tracks, markers and plots use them, and the marks.
const legend = document.getElementById('legend');
function legendEntry(color, text) {
  const item = document.createElement('span');
  const swatch = document.createElement('span'); swatch.className = 'swatch'; swatch.style.background = color;
  item.append(swatch, document.createTextNode(text));
  legend.appendChild(item);
}
legendEntry('rgb(242,242,242)', 'player');
const seenStates = [];
for (const actor of actors) for (const change of actor.states) if (!seenStates.includes(change.state)) seenStates.push(change.state);
for (const state of Object.keys(level.stateColors).filter(s => seenStates.includes(s)).concat(seenStates.filter(s => !(s in level.stateColors))))
  legendEntry(stateColor(state), state);
legendEntry('rgb(255,38,38)', 'hit');

// Showing one moment.
const clock = document.getElementById('clock');
function show(index) {
  if (!times.length) return;
  index = Math.max(0, Math.min(times.length - 1, index | 0));
  slider.value = String(index);
  const t = times[index];
  clock.textContent = t.toFixed(3) + ' s';
  for (const entry of shown) {
    const actor = entry.actor;
    const there = actor.x[index] !== null;
    entry.group.style.display = there ? '' : 'none';
    entry.text.style.display = there ? '' : 'none';
    if (!there) continue;
    const x = X(actor.x[index]), y = Y(actor.y[index]);
    entry.group.setAttribute('transform', 'translate(' + x.toFixed(1) + ',' + y.toFixed(1) + ') rotate(' + (-actor.yaw[index]) + ')');
    // The player's name above its marker, the others' below, so a monster at the player's
    // heels does not write over it.
    entry.text.setAttribute('x', (x + 10).toFixed(1));
    entry.text.setAttribute('y', (actor.kind === 'player' ? y - 10 : y + 18).toFixed(1));
    if (actor.kind === 'monster') {
      const state = stateAt(actor, t);
      entry.dot.setAttribute('fill', stateColor(state));
      entry.facing.setAttribute('stroke', stateColor(state));
      entry.text.textContent = actor.name + ' \u2014 ' + (state || 'no state');
    }
    entry.tip.textContent = entry.text.textContent;
  }
  for (const row of stateRows) {
    const state = stateAt(row.actor, t);
    row.state.textContent = state || 'no state';
    row.swatch.style.background = stateColor(state);
  }
  for (const entry of cursors) {
    const x = PX(t).toFixed(1);
    entry.cursor.setAttribute('x1', x); entry.cursor.setAttribute('x2', x);
    const value = entry.plot.values[index];
    entry.now.textContent = value === null || value === undefined ? '' : shortNumber(value);
  }
  let current = null;
  for (const line of lines) {
    const past = line.t <= t + 1e-9;
    line.item.classList.toggle('past', past);
    line.item.classList.remove('now');
    if (past) current = line;
  }
  if (current) {
    current.item.classList.add('now');
    // Keep the entry in sight within the list, without scrolling the page.
    const top = current.item.offsetTop, bottom = top + current.item.offsetHeight;
    if (top < timeline.scrollTop) timeline.scrollTop = top;
    else if (bottom > timeline.scrollTop + timeline.clientHeight) timeline.scrollTop = bottom - timeline.clientHeight;
  }
}
slider.addEventListener('input', function () { show(+slider.value); });

// Playing: game time runs at the real time's pace, from where the slider stands.
const play = document.getElementById('play');
let timer = null, startedAt = 0, startTime = 0;
function stop() { if (timer !== null) clearInterval(timer); timer = null; play.innerHTML = '&#9654; Play'; }
function start() {
  if (!times.length) return;
  if (+slider.value >= times.length - 1) show(0);
  startTime = times[+slider.value]; startedAt = performance.now();
  play.innerHTML = '&#10074;&#10074; Pause';
  timer = setInterval(function () {
    const t = startTime + (performance.now() - startedAt) / 1000;
    show(sampleAt(t));
    if (t >= end) stop();
  }, 40);
}
play.addEventListener('click', function () { if (timer === null) start(); else stop(); });
slider.addEventListener('mousedown', stop);

const wanted = /^#t=([0-9.]+)$/.exec(location.hash);
show(wanted ? firstSampleFrom(parseFloat(wanted[1])) : 0);
if (!times.length) { slider.disabled = true; play.disabled = true; }
} catch (failure) { showError(failure && failure.message ? failure.message : String(failure)); }
})();
</script>
</body>
</html>
)HTML";
} // namespace

// Joins the fixed pieces in the one order that works: open head, title, styles, body elements,
// data, script. The script reads Data by key (level, times, actors, plots, hits, timeline), so a
// key renamed in MakeData must be renamed there as well. It also counts on x, y, yaw and the plot
// values having one entry per time, with null for a gap, because it reads them all with the same
// index. Title should be the level's own title, since the script sets the document title again
// from the data.
FString MakePlayReportPage(const FString& Title, const FJson& Data)
{
    FString Page = PageHead;
    // The title is the one piece of play text that goes straight into markup, hence EscapeHtml. It
    // serves until the script runs, and stays if scripts are turned off.
    Page += "<title>Play report: " + EscapeHtml(Title) + "</title>\n";
    // Must come before PageBody, which begins by closing the head.
    Page += PageStyle;
    Page += PageBody;
    // The arguments ask for one compact line, with UTF-8 left as it is and bytes that are not
    // valid UTF-8 replaced by U+FFFD; the library's default is to throw on them, and one bad byte
    // in an actor's name would then cost the whole report. Escaping has to follow the dump: done
    // earlier, the dump would double each new backslash and the page would show the escape's
    // letters. The JSON type keeps the browser from running the block, and the id is the one the
    // script looks up before it draws.
    Page += "<script type=\"application/json\" id=\"report-data\">" + EscapeJsonForScript(Data.dump(-1, ' ', false, FJson::error_handler_t::replace)) + "</script>\n";
    // Stands last because the browser runs an inline script as soon as it reads it, when only the
    // elements above exist. Placed ahead of the data block, the script would find no report-data
    // element and stop at once. During play it works out the moment from the clock at each tick,
    // not by counting ticks, so a slow browser skips samples and still keeps pace with game time.
    Page += PageScript;
    return Page;
}
