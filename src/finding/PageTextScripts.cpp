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

// The document's text as it reads: one text of all its text nodes, with a break between blocks
// (and at each line break) that no keyword spans, hidden and non-text elements left out. A
// keyword matches without regard to case, a blank in it matching any run of white space; the
// paint goes on the text nodes themselves, piece by piece, and nothing is left selected.
const char kHighlight[] = R"JS(function (a) {
  var doc = document, TAG = a.tag;
  // The occurrence a Find left selected would stay selected across the paint, and splitting
  // its text would leave the selection over pieces of it.
  var selection = window.getSelection();
  if (selection) selection.removeAllRanges();
  var old = Array.prototype.slice.call(doc.getElementsByTagName(TAG));
  var parents = new Set();
  for (var i = 0; i < old.length; ++i) {
    var m = old[i], p = m.parentNode;
    if (!p) continue;
    while (m.firstChild) p.insertBefore(m.firstChild, m);
    p.removeChild(m);
    parents.add(p);
  }
  parents.forEach(function (p) { if (p.isConnected) p.normalize(); });

  var words = a.words, counts = [], painted = 0;
  for (var i = 0; i < words.length; ++i) counts.push(0);
  var root = doc.body || doc.documentElement;
  if (!words.length || !root) return {painted: 0, counts: counts};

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

  var BREAK = '\u0000';
  var nodes = [], starts = [], parts = [], length = 0, lastBlock = null;
  function cut() { parts.push(BREAK); length += 1; }
  for (var n = walker.nextNode(); n; n = walker.nextNode()) {
    if (n.nodeType === 1) { cut(); continue; }
    var parent = n.parentElement;
    if (!parent || !n.data.length) continue;
    var visible = shown.get(parent);
    if (visible === undefined) { visible = parent.getClientRects().length > 0; shown.set(parent, visible); }
    if (!visible) continue;
    var block = blockAncestor(parent);
    if (block !== lastBlock) { if (lastBlock !== null) cut(); lastBlock = block; }
    nodes.push(n); starts.push(length); parts.push(n.data); length += n.data.length;
  }
  var text = parts.join('');
  var colourAt = new Int32Array(text.length);
  for (var w = 0; w < words.length; ++w) {
    var word = String(words[w]).split(BREAK).join('');
    // Nothing to see in a keyword of blanks alone.
    if (!/\S/.test(word)) continue;
    var pattern = word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/\s+/g, '\\s+');
    var re = new RegExp(pattern, 'gi'), found;
    while ((found = re.exec(text)) !== null) {
      if (!found[0].length) { re.lastIndex++; continue; }
      counts[w]++;
      painted++;
      colourAt.fill(w + 1, found.index, found.index + found[0].length);
    }
  }
  if (!painted) return {painted: 0, counts: counts};

  // Runs of one colour within one text node, in document order.
  var runs = [];
  for (var i = 0; i < nodes.length; ++i) {
    var from = starts[i], to = from + nodes[i].data.length;
    for (var j = from; j < to;) {
      var c = colourAt[j];
      if (!c) { ++j; continue; }
      var k = j + 1;
      while (k < to && colourAt[k] === c) ++k;
      runs.push({node: i, colour: c, start: j - from, end: k - from});
      j = k;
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
