'use strict';
// Whether a benchmark row meets its budget: 'met', 'missed', '' where the
// row has no budget, '?' where its budget or figure cannot be compared.
//
// A row decides it itself with `met` (true or false), or names its limit
// with `limit: { value, on }` (on: 'median', 'p95' or 'p99'; p95 unless
// said). Otherwise the budget's text is read, in these forms:
//   "<= 5 ms", "< 1 %", "p95 <= 50 ms", "median <= 2 ms", "p99 <= 8 ms"
//     (the row's p95 unless another figure is named; a unit named must be
//     the row's own)
//   "ratio <= 0.9 at median and p95" (ours over the peer's, both figures)
const STATISTICS = { median: 'median', p50: 'median', p95: 'p95', p99: 'p99' };

function compare(value, operator, limit) {
  if (typeof value !== 'number' || !Number.isFinite(value)) return '';
  return (operator === '<' ? value < limit : value <= limit) ? 'met' : 'missed';
}

function fromText(row) {
  const text = (row.budget || '').trim();
  let match = /^ratio\s*(<=|<)\s*([\d.]+)\s+at median and p95$/.exec(text);
  if (match) {
    const [, operator, limit] = match;
    if (!(row.peerMedian > 0 && row.peerP95 > 0)) return '';
    const verdicts = [compare(row.median / row.peerMedian, operator, Number(limit)),
      compare(row.p95 / row.peerP95, operator, Number(limit))];
    if (verdicts.includes('')) return '';
    return verdicts.includes('missed') ? 'missed' : 'met';
  }
  match = /^(?:(median|p50|p95|p99)\s+)?(<=|<)\s*([\d.]+)\s*(\S+)?$/.exec(text);
  if (!match) return '';
  const [, statistic = 'p95', operator, limit, unit] = match;
  if (unit && row.unit && unit !== row.unit) return '';
  return compare(row[STATISTICS[statistic]], operator, Number(limit));
}

function judged(row) {
  if (typeof row.met === 'boolean') return row.met ? 'met' : 'missed';
  if (row.limit && typeof row.limit.value === 'number') {
    return compare(row[STATISTICS[row.limit.on || 'p95']], '<=', row.limit.value);
  }
  return fromText(row);
}

function verdict(row) {
  const said = judged(row);
  if (said) return said;
  return row.budget || row.limit || typeof row.met === 'boolean' ? '?' : '';
}

module.exports = { verdict };
