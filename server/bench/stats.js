'use strict';
// Figures of repeated timings and the rows tools/bench.sh prints.

// The value below which `share` (0..1) of the samples lie (nearest rank).
function percentile(samples, share) {
  if (!samples.length) return 0;
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.round(share * (sorted.length - 1)))];
}

function figures(samples) {
  return { median: percentile(samples, 0.5), p95: percentile(samples, 0.95), samples: samples.length };
}

// One row: what, ours (median, p95), the peer's where there is one, the budget.
// `limit` ({ value, on }) or `met` decide the verdict where the budget's
// text does not (see verdict.js).
function row(what, ours, { peer, budget = '', unit = 'ms', note, limit, met } = {}) {
  const out = { what, unit, ...figures(ours), budget };
  if (limit) out.limit = limit;
  if (typeof met === 'boolean') out.met = met;
  if (peer) {
    const theirs = figures(peer);
    out.peerMedian = theirs.median;
    out.peerP95 = theirs.p95;
  }
  if (note) out.note = note;
  return out;
}

function print(rowObject) {
  process.stdout.write(`${JSON.stringify(rowObject)}\n`);
}

module.exports = { percentile, figures, row, print };
