// The server's manners with each client: what it offers by the client's
// capabilities, where a finding of a source that is not open goes, what it
// does when a source changes on disk, and what it says on standard error.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { rpc, lineOf, withSession, source, uriOf } = require('./client');

const TRAIN = 'Orvale_Varcona_593-.txt';
const LINE = 'Orvale_Varcona_linea.txt';
const SNIPPETS = { textDocument: { completion: { completionItem: { snippetSupport: true } } } };
const WATCHING = { workspace: { didChangeWatchedFiles: { dynamicRegistration: true } } };
// The words asserted are English: the server gets the C locale.
const C = { env: { LANGUAGE: '', LC_ALL: 'C', LC_MESSAGES: '', LANG: 'C' } };

test('a train opened without its line source shows the missing source at its top', async () => {
  await withSession(async (session, folder) => {
    const train = source(folder, TRAIN);
    fs.rmSync(path.join(folder, LINE));
    const uri = await session.open(train.file, train.text);
    const findings = session.published.get(uri);
    const missing = findings.find((d) => /line source .*does not exist/.test(d.message));
    assert.ok(missing, JSON.stringify(findings));
    assert.equal(missing.severity, 1);
    assert.deepEqual(missing.range.start, { line: 0, character: 0 });
    // Nothing is published for the line source, which the editor does not hold.
    assert.equal(session.published.get(uriOf(path.join(folder, LINE))), undefined);
  }, {}, undefined, C);
});

test('completion gives snippets only to a client that takes them, the section\'s keywords first', async () => {
  const cases = [
    { name: 'no snippets', capabilities: {}, format: rpc.InsertTextFormat.PlainText, text: /^segnale$/ },
    { name: 'snippets', capabilities: SNIPPETS, format: rpc.InsertTextFormat.Snippet,
      text: /^segnale, \$\{1:position\}, / },
  ];
  for (const c of cases) {
    await withSession(async (session, folder) => {
      const train = source(folder, TRAIN);
      const text = train.text.replace('[segnali]\r\n', '[segnali]\r\nse\r\n');
      const uri = await session.open(train.file, text);
      const typed = lineOf(text, '[segnali]').line + 1;
      const items = await session.request(rpc.CompletionRequest.type, {
        textDocument: { uri }, position: { line: typed, character: 2 },
      });
      const signal = items.find((i) => i.label === 'segnale');
      assert.equal(signal.insertTextFormat, c.format, c.name);
      assert.match(signal.textEdit.newText, c.text, c.name);
      if (c.format === rpc.InsertTextFormat.PlainText) {
        assert.ok(items.every((i) => !i.textEdit.newText.includes('${')), c.name);
      }
      // Sorted as the client sorts them: by sortText, else by label.
      const sorted = [...items].sort((a, b) => (a.sortText ?? a.label).localeCompare(b.sortText ?? b.label));
      assert.equal(sorted[0].label, 'segnale', c.name);
      assert.ok(sorted.findIndex((i) => i.label === 'stazione') <
        sorted.findIndex((i) => i.label === '[fine]'), c.name);
    }, c.capabilities, undefined, C);
  }
  // In [stazioni] the station comes first.
  await withSession(async (session, folder) => {
    const train = source(folder, TRAIN);
    const text = train.text.replace('[stazioni]\r\n', '[stazioni]\r\n\r\n');
    const uri = await session.open(train.file, text);
    const items = await session.request(rpc.CompletionRequest.type, {
      textDocument: { uri }, position: { line: lineOf(text, '[stazioni]').line + 1, character: 0 },
    });
    const sorted = [...items].sort((a, b) => a.sortText.localeCompare(b.sortText));
    assert.equal(sorted[0].label, 'stazione');
  }, {}, undefined, C);
});

test('a source changed on disk is checked again where the client can watch files', async () => {
  for (const watching of [true, false]) {
    await withSession(async (session, folder) => {
      const registered = [];
      session.connection.onRequest('client/registerCapability', (params) => {
        registered.push(...params.registrations);
        return null;
      });
      const train = source(folder, TRAIN);
      const uri = await session.open(train.file, train.text);
      assert.deepEqual(session.published.get(uri), []);
      if (!watching) {
        assert.deepEqual(registered, []);
        return;
      }
      assert.equal(registered.length, 1);
      assert.equal(registered[0].method, 'workspace/didChangeWatchedFiles');
      const globs = registered[0].registerOptions.watchers.map((w) => w.globPattern);
      assert.ok(globs.includes('**/*_linea.txt') && globs.includes('**/*-.txt'), globs.join());

      // The line source shortened by another program: the train's last
      // entries fall off the line.
      const line = source(folder, LINE);
      fs.writeFileSync(line.file, Buffer.from(
        line.text.replace('lunghezza percorso,    358000', 'lunghezza percorso,    200000'), 'latin1'));
      await session.connection.sendNotification(rpc.DidChangeWatchedFilesNotification.type, {
        changes: [{ uri: uriOf(line.file), type: rpc.FileChangeType.Changed }],
      });
      await session.settle();
      const findings = session.published.get(uri);
      assert.ok(findings.some((d) => d.code === 'S15'), JSON.stringify(findings));
    }, watching ? WATCHING : {}, undefined, C);
  }
});

test('a normal start and end say nothing on standard error', async () => {
  let server;
  await withSession(async (session, folder) => {
    server = session;
    const train = source(folder, TRAIN);
    await session.open(train.file, train.text);
  });
  assert.equal(server.stderr, '');
});

test('entries past the end of the line fold into one finding that counts them', async () => {
  await withSession(async (session, folder) => {
    const line = source(folder, LINE);
    const train = source(folder, TRAIN);
    const short = line.text.replace('lunghezza percorso,    358000', 'lunghezza percorso,    20000');
    fs.writeFileSync(line.file, Buffer.from(short, 'latin1'));
    const uri = await session.open(train.file, train.text);
    const outside = session.published.get(uri).filter((d) => d.code === 'S15');
    assert.equal(outside.length, 1, JSON.stringify(outside.map((d) => d.message)));
    const notes = (outside[0].relatedInformation || []).map((r) => r.message);
    assert.ok(notes.some((n) => /^\d+ more entries after it lie outside the line too \(lines \d+ to \d+\)$/.test(n)),
      JSON.stringify(notes));
  }, {}, undefined, C);
});

test('a tab between values is named, not shown as a code', async () => {
  await withSession(async (session, folder) => {
    const line = source(folder, LINE);
    const text = line.text.replace('pendenza,  22700,', 'pendenza\t22700\t');
    const uri = await session.open(line.file, text);
    const finding = session.published.get(uri).find((d) => d.code === 'field-separator');
    assert.ok(finding, JSON.stringify(session.published.get(uri)));
    assert.match(finding.message, /^"pendenza" and the values after it are read as one field, with tabs between them/);
    assert.ok(!finding.message.includes('\\x09'), finding.message);
  }, {}, undefined, C);
});
