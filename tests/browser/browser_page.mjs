// One page of a headless Chromium, driven over the DevTools protocol for the tests. Reads one
// command a line on standard input and answers each with one JSON line on standard output:
//   open URL               load the page
//   size WIDTH HEIGHT      the viewport, as a phone or a tablet has it
//   table                  what the page shows: caption, status line, column titles, cells
//   wait-version TAG MS    until the page shows the list whose ETag is TAG
//   shot PATH              a PNG of the viewport
//   advance MS             lets MS milliseconds of the page's own time pass, in virtual time
//   quit
// Run with: node --experimental-websocket browser_page.mjs [CHROMIUM]
// Needs nothing beyond Node 20 and a Chromium; downloads nothing.

import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {createInterface} from 'node:readline';

const chromiumPath = process.argv[2] || 'chromium';
const profile = mkdtempSync(join(tmpdir(), 'kvalvy-browser-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--hide-scrollbars', '--remote-debugging-port=0',
               `--user-data-dir=${profile}`, 'about:blank'];
// Chromium's sandbox cannot start as root; a user's run keeps it.
if (process.getuid?.() === 0) {
    flags.unshift('--no-sandbox');
}
const browser = spawn(chromiumPath, flags, {stdio: ['ignore', 'ignore', 'pipe']});

function answer(value) {
    process.stdout.write(JSON.stringify(value) + '\n');
}

// Until the browser has ended, or ms have passed.
function browserEnded(ms) {
    if (browser.exitCode !== null || browser.signalCode !== null) {
        return Promise.resolve(true);
    }
    return new Promise((resolve) => {
        const timer = setTimeout(() => resolve(false), ms);
        browser.once('exit', () => {
            clearTimeout(timer);
            resolve(true);
        });
    });
}

// The profile goes only once the browser has ended: a browser still running writes its files
// again into a folder being removed, and the folder stays behind.
async function finish(code) {
    browser.kill();
    if (!(await browserEnded(5000))) {
        browser.kill('SIGKILL');
        await browserEnded(5000);
    }
    try {
        rmSync(profile, {recursive: true, force: true, maxRetries: 5, retryDelay: 100});
    } catch (error) {
        process.stderr.write(`browser profile ${profile} not removed: ${error}\n`);
    }
    process.exit(code);
}

const endpoint = await new Promise((resolve, reject) => {
    let seen = '';
    browser.stderr.on('data', (chunk) => {
        seen += chunk;
        const found = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
        if (found) {
            resolve(found[1]);
        }
    });
    browser.on('exit', () => reject(new Error('chromium ended: ' + seen)));
    setTimeout(() => reject(new Error('chromium did not start: ' + seen)), 20000);
}).catch(async (error) => {
    answer({error: String(error)});
    await finish(1);
});

const socket = new WebSocket(endpoint);
await new Promise((resolve) => socket.addEventListener('open', resolve));
let nextId = 1;
const pending = new Map();
socket.addEventListener('message', (event) => {
    const message = JSON.parse(event.data);
    if (message.id && pending.has(message.id)) {
        const {resolve, reject} = pending.get(message.id);
        pending.delete(message.id);
        message.error ? reject(new Error(message.error.message)) : resolve(message.result);
    } else if (message.method === 'Emulation.virtualTimeBudgetExpired') {
        budgetExpired?.();
    } else if (message.method === 'Page.javascriptDialogOpening') {
        // A script the page never meant to run would show itself here.
        dialogs.push(message.params.message);
        send('Page.handleJavaScriptDialog', {accept: false});
    }
});
const dialogs = [];
let session;
let budgetExpired = null;

function send(method, params = {}) {
    const id = nextId++;
    socket.send(JSON.stringify({id, method, params, sessionId: session}));
    return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
}

const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
({sessionId: session} = await send('Target.attachToTarget', {targetId, flatten: true}));
await send('Page.enable');
await send('Runtime.enable');

async function evaluate(expression) {
    const {result, exceptionDetails} = await send('Runtime.evaluate', {expression, returnByValue: true,
                                                                      awaitPromise: true});
    if (exceptionDetails) {
        throw new Error(exceptionDetails.text);
    }
    return result.value;
}

// What a spectator sees: only the cells shown at this width, red as the page paints it.
const readTable = `(() => {
    const shown = (e) => getComputedStyle(e).display !== 'none';
    // The page's reds (live and in the lost state) as the browser resolves them.
    const colourOf = (value) => {
        const probe = document.createElement('span');
        probe.style.color = value;
        document.body.appendChild(probe);
        const colour = getComputedStyle(probe).color;
        probe.remove();
        return colour;
    };
    const reds = [colourOf('var(--top-result)'), colourOf('var(--old-top-result)')];
    const status = document.getElementById('status');
    return {
        caption: document.getElementById('caption').textContent,
        title: document.title,
        status: status.textContent,
        alarm: status.classList.contains('alarm'),
        version: document.body.dataset.version || '',
        images: document.images.length,
        titles: [...document.querySelectorAll('#titles th')].map((th) => ({text: th.textContent, shown: shown(th)})),
        rows: [...document.querySelectorAll('#rows tr')].map((tr) => [...tr.cells].map((td) => ({
            text: td.textContent, red: reds.includes(getComputedStyle(td).color), shown: shown(td)}))),
        overflows: document.documentElement.scrollWidth > window.innerWidth,
    };
})()`;

async function waitFor(expression, ms) {
    const until = Date.now() + ms;
    while (Date.now() < until) {
        if (await evaluate(expression)) {
            return true;
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return false;
}

async function run(line) {
    const [command, ...args] = line.trim().split(' ');
    switch (command) {
    case 'open':
        await send('Page.navigate', {url: args[0]});
        return {ok: await waitFor(`document.readyState === 'complete'`, 10000)};
    case 'size':
        await send('Emulation.setDeviceMetricsOverride', {width: Number(args[0]), height: Number(args[1]),
                                                          deviceScaleFactor: 1, mobile: Number(args[0]) < 600});
        return {ok: true};
    case 'table':
        return {...(await evaluate(readTable)), dialogs};
    case 'wait-version':
        return {ok: await waitFor(`document.body.dataset.version === ${JSON.stringify(args[0])}`, Number(args[1]))};
    case 'shot': {
        const {data} = await send('Page.captureScreenshot', {format: 'png'});
        writeFileSync(args[0], Buffer.from(data, 'base64'));
        return {ok: true};
    }
    case 'advance': {
        const expired = new Promise((resolve) => (budgetExpired = resolve));
        await send('Emulation.setVirtualTimePolicy', {policy: 'advance', budget: Number(args[0])});
        await expired;
        budgetExpired = null;
        return {ok: true};
    }
    case 'quit':
        await finish(0);
        return {ok: true};
    default:
        return {error: 'unknown command ' + command};
    }
}

// One command at a time, in order.
let queue = Promise.resolve();
createInterface({input: process.stdin}).on('line', (line) => {
    queue = queue.then(() => run(line)).then(answer, (error) => answer({error: String(error)}));
}).on('close', () => queue.then(() => finish(0)));
