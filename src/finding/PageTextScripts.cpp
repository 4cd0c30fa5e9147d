#include "finding/PageTextScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString call(const char* name, const char* body, const QJsonObject& args)
{
    const QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return QStringLiteral("/*%1*/(%2)(%3);").arg(QString::fromLatin1(name), QString::fromUtf8(body), json);
}

const char kFindStart[] = R"JS(function (a) {
  var s = window.getSelection();
  if (!s) { window.__orvexFindStart = null; return {start: false}; }
  if (!a.fromSelection && s.rangeCount) s.collapseToEnd();
  var start = null;
  if (s.rangeCount) { start = s.getRangeAt(0).cloneRange(); start.collapse(true); }
  window.__orvexFindStart = start;
  return {start: start !== null};
})JS";

const char kFindCheck[] = R"JS(function () {
  var s = window.getSelection(), start = window.__orvexFindStart || null;
  if (!s || !s.rangeCount || s.isCollapsed) return {selection: false, before: false};
  var before = false;
  if (start) {
    try { before = s.getRangeAt(0).compareBoundaryPoints(Range.START_TO_START, start) < 0; }
    catch (e) { before = false; }
  }
  return {selection: true, before: before};
})JS";

const char kUnselect[] = R"JS(function () {
  var s = window.getSelection();
  if (s) s.removeAllRanges();
  window.__orvexFindStart = null;
  return true;
})JS";

// The document's text as it reads: white space collapsed, a break between blocks (and at each
// line break) that no keyword spans, hidden and non-text elements left out. Every character
// keeps the text node and offset it came from, so the paint goes on the nodes themselves.
const char kHighlight[] = R"JS(function (a) {
  var doc = document, TAG = a.tag;
  var old = Array.prototype.slice.call(doc.getElementsByTagName(TAG));
  var parents = [];
  for (var i = 0; i < old.length; ++i) {
    var m = old[i], p = m.parentNode;
    if (!p) continue;
    while (m.firstChild) p.insertBefore(m.firstChild, m);
    p.removeChild(m);
    parents.push(p);
  }
  for (var i = 0; i < parents.length; ++i) if (parents[i].isConnected) parents[i].normalize();

  var words = a.words, counts = [], painted = 0;
  for (var i = 0; i < words.length; ++i) counts.push(0);
  var root = doc.body || doc.documentElement;
  if (!words.length || !root) return {painted: 0, counts: counts};

  function isBlank(c) { return c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f' || c === '\u00a0'; }
  function fold(c) { var l = c.toLowerCase(); return l.length === 1 ? l : c; }

  var skip = {SCRIPT: 1, STYLE: 1, TEMPLATE: 1, TEXTAREA: 1, SELECT: 1, OPTION: 1, HEAD: 1, TITLE: 1,
              IFRAME: 1, FRAME: 1, OBJECT: 1, EMBED: 1, CANVAS: 1, VIDEO: 1, AUDIO: 1};
  var walker = doc.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
    acceptNode: function (n) {
      if (n.nodeType !== 1) return NodeFilter.FILTER_ACCEPT;
      var name = n.nodeName.toUpperCase();
      if (skip[name]) return NodeFilter.FILTER_REJECT;
      // With scripts on, a noscript holds its markup as one unrendered text.
      if (name === 'NOSCRIPT' && !n.firstElementChild) return NodeFilter.FILTER_REJECT;
      return name === 'BR' ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
    }
  });

  var blockOf = new Map(), shown = new Map();
  function blockAncestor(el) {
    var chain = [], e = el, found = null;
    while (e && e !== root && !blockOf.has(e)) {
      chain.push(e);
      var d = getComputedStyle(e).display;
      if (d !== 'inline' && d !== 'contents') { found = e; break; }
      e = e.parentElement;
    }
    if (!found) found = (e && e !== root && blockOf.has(e)) ? blockOf.get(e) : root;
    for (var i = 0; i < chain.length; ++i) blockOf.set(chain[i], found);
    return found;
  }

  var nodes = [], chars = [], mapNode = [], mapOff = [];
  var lastBlock = null, blank = true;
  function cut() { chars.push('\n'); mapNode.push(-1); mapOff.push(-1); blank = true; }
  for (var n = walker.nextNode(); n; n = walker.nextNode()) {
    if (n.nodeType === 1) { cut(); continue; }
    var parent = n.parentElement;
    if (!parent) continue;
    var visible = shown.get(parent);
    if (visible === undefined) { visible = parent.getClientRects().length > 0; shown.set(parent, visible); }
    if (!visible) continue;
    var block = blockAncestor(parent);
    if (block !== lastBlock) { if (lastBlock !== null) cut(); lastBlock = block; }
    var index = nodes.length, data = n.data;
    nodes.push(n);
    for (var k = 0; k < data.length; ++k) {
      var c = data.charAt(k);
      if (isBlank(c)) { if (blank) continue; c = ' '; blank = true; }
      else { c = fold(c); blank = false; }
      chars.push(c); mapNode.push(index); mapOff.push(k);
    }
  }
  var text = chars.join('');
  var colourAt = new Int32Array(text.length);
  for (var w = 0; w < words.length; ++w) {
    var word = '', wb = false, raw = words[w];
    for (var k = 0; k < raw.length; ++k) {
      var c = raw.charAt(k);
      if (isBlank(c)) { if (wb) continue; word += ' '; wb = true; } else { word += fold(c); wb = false; }
    }
    if (!word.length) continue;
    for (var at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.length)) {
      counts[w]++;
      painted++;
      for (var j = at; j < at + word.length; ++j) colourAt[j] = w + 1;
    }
  }
  if (!painted) return {painted: 0, counts: counts};

  // Runs of one colour within one text node, in document order.
  var runs = [];
  for (var j = 0; j < text.length; ++j) {
    if (!colourAt[j] || mapNode[j] < 0) continue;
    var last = runs.length ? runs[runs.length - 1] : null;
    if (last && last.node === mapNode[j] && last.colour === colourAt[j] && last.next === j) {
      last.end = mapOff[j] + 1; last.next = j + 1;
    } else {
      runs.push({node: mapNode[j], colour: colourAt[j], start: mapOff[j], end: mapOff[j] + 1, next: j + 1});
    }
  }
  // From the last run back, so that splitting a node leaves the offsets of earlier runs valid.
  for (var r = runs.length - 1; r >= 0; --r) {
    var run = runs[r], node = nodes[run.node];
    try {
      if (run.end < node.data.length) node.splitText(run.end);
      var target = run.start > 0 ? node.splitText(run.start) : node;
      var mark = doc.createElement(TAG);
      mark.style.setProperty('background-color', a.colours[(run.colour - 1) % a.colours.length], 'important');
      target.parentNode.insertBefore(mark, target);
      mark.appendChild(target);
    } catch (e) {}
  }
  return {painted: painted, counts: counts};
})JS";

}  // namespace

namespace PageTextScripts {

QString findStart(bool fromSelection)
{
    return call("findStart", kFindStart, QJsonObject{{"fromSelection", fromSelection}});
}

QString findCheck()
{
    return call("findCheck", kFindCheck, QJsonObject{});
}

QString unselect()
{
    return call("unselect", kUnselect, QJsonObject{});
}

QString highlight(const QStringList& keywords, const QStringList& colours)
{
    return call("highlight", kHighlight,
                QJsonObject{{"tag", QString::fromLatin1(kPaintTag)},
                            {"words", QJsonArray::fromStringList(keywords)},
                            {"colours", QJsonArray::fromStringList(colours)}});
}

}  // namespace PageTextScripts
