'use strict';
// The push outbox's drain on a thread of its own (worker_threads), so that
// reading the queued rows, counting the badges up and building the pushes
// never take the event loop that answers requests. The relay stays with the
// thread that owns it: each push is handed to it as a message, and a failed
// hand-over comes back as an error, so the row is kept as on the same thread.
//
// On the server's side: new PushDrainThread({ relay, log, ...options of
// PushOutbox }) with start() and stop(); this file is also the thread's code.
const { Worker, isMainThread, parentPort, workerData } = require('worker_threads');

class PushDrainThread {
  constructor({ relay, log = () => {}, ...options }) {
    this.relay = relay;
    this.log = log;
    this.options = options;
    this.worker = null;
  }

  // Starts the thread and waits until its drain runs; a thread that ends
  // without being stopped is started again after a few seconds.
  async start() {
    this.stopping = false;
    const worker = new Worker(__filename, { workerData: { ...this.options, drainThread: true } });
    this.worker = worker;
    this.ended = new Promise((resolve) => worker.once('exit', resolve));
    worker.on('message', (message) => this.answer(message));
    worker.on('error', (error) => this.log(`push outbox: drain thread failed: ${error.message}`));
    worker.once('exit', (code) => {
      if (this.worker !== worker) return;
      this.worker = null;
      if (this.stopping) return;
      this.log(`push outbox: drain thread ended (${code}); started again in 5 s`);
      setTimeout(() => { if (!this.stopping) this.start().catch(() => {}); }, 5000).unref?.();
    });
    await new Promise((resolve, reject) => {
      worker.on('message', (message) => { if (message?.started) resolve(); });
      this.ended.then((code) => reject(new Error(`the push drain thread ended (${code})`)));
    });
  }

  async answer(message) {
    if (message?.log) return this.log(message.log);
    if (!message?.record) return undefined;
    const { id, data, devices, options } = message.record;
    try {
      await this.relay.record(data, devices, options);
      this.worker?.postMessage({ recorded: id });
    } catch (error) {
      this.worker?.postMessage({ recorded: id, error: error.message || String(error) });
    }
    return undefined;
  }

  async stop() {
    this.stopping = true;
    const worker = this.worker;
    if (!worker) return;
    worker.postMessage({ stop: true });
    await this.ended;
  }
}

// The thread: a PushOutbox whose relay is the server's, reached by messages.
async function runThread() {
  const { PushOutbox } = require('./pushOutbox');
  const waiting = new Map();
  let next = 0;
  const relay = {
    record(data, devices, options) {
      next += 1;
      const id = next;
      return new Promise((resolve, reject) => {
        waiting.set(id, { resolve, reject });
        parentPort.postMessage({ record: { id, data, devices, options } });
      });
    },
  };
  const { drainThread, ...options } = workerData;
  const outbox = new PushOutbox({ ...options, relay, log: (line) => parentPort.postMessage({ log: line }) });
  parentPort.on('message', async (message) => {
    if (message?.stop) {
      await outbox.stop();
      process.exit(0);
    }
    const pending = waiting.get(message?.recorded);
    if (!pending) return;
    waiting.delete(message.recorded);
    if (message.error) pending.reject(new Error(message.error));
    else pending.resolve();
  });
  await outbox.start();
  parentPort.postMessage({ started: true });
}

if (!isMainThread && workerData?.drainThread) {
  runThread().catch((error) => {
    parentPort.postMessage({ log: `push outbox: drain thread failed: ${error.message}` });
    process.exit(1);
  });
}

module.exports = { PushDrainThread };
