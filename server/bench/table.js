#!/usr/bin/env node
'use strict';
// Prints the benchmarks' JSON rows (stdin, one a line) as one table:
// what, our median and p95, the peer's from the same run, the ratio, the
// budget and whether it is met (verdict.js). Lines that are not rows pass
// through above the table.
//
//   node table.js [--check] < rows
// With --check it ends with status 1 when any row missed its budget.
const readline = require('readline');
const { verdict } = require('./verdict');

const check = process.argv.includes('--check');

const rows = [];
const lines = readline.createInterface({ input: process.stdin });
lines.on('line', (line) => {
  try {
    const row = JSON.parse(line);
    if (row && typeof row.what === 'string') return void rows.push(row);
  } catch { /* not a row */ }
  if (line.trim()) console.log(line);
});
lines.on('close', () => {
  const figure = (value, unit) => (typeof value === 'number' ? `${value.toFixed(value < 10 ? 2 : 1)}${unit ? ` ${unit}` : ''}` : '');
  const table = [['what', 'ours p50', 'ours p95', 'peer p50', 'peer p95', 'ratio p50 / p95', 'budget', 'verdict',
    'note']];
  const verdicts = rows.map(verdict);
  rows.forEach((row, i) => {
    table.push([row.what, figure(row.median, row.unit), figure(row.p95, row.unit), figure(row.peerMedian, row.unit),
      figure(row.peerP95, row.unit), row.ratio || '', row.budget || '', verdicts[i], row.note || '']);
  });
  const widths = table[0].map((_, i) => Math.max(...table.map((cells) => cells[i].length)));
  const format = (cells) => `| ${cells.map((cell, i) => cell.padEnd(widths[i])).join(' | ')} |`;
  console.log(format(table[0]));
  console.log(`|${widths.map((width) => '-'.repeat(width + 2)).join('|')}|`);
  for (const cells of table.slice(1)) console.log(format(cells));
  const count = (value) => verdicts.filter((v) => v === value).length;
  const met = count('met');
  const missed = count('missed');
  const unjudged = count('?');
  console.log(`${met} of ${met + missed} budgets met${missed ? `, ${missed} missed` : ''}`
    + `${unjudged ? `; ${unjudged} not judged (?: no figure, or a budget the table cannot read)` : ''}`);
  if (check && missed) process.exitCode = 1;
});
