// The spectators' page: reads list.json (beside the page, so that it works under any path) a
// little more often than once a second and shows it.
// Every text from the list is placed with textContent, never as markup.
'use strict';

(function () {
    const PollMs = 800; // an update reaches the page within a second, round trip included
    const AnswerTimeoutMs = 3000;
    const DisplayGoneMs = 3000; // without an answer, the page says the display is out of reach
    // A full house answers 503: the page waits a while, longer at each refusal in a row, and by
    // a random share of it, so that refused phones do not all come back at the same moment.
    const BusyFirstMs = 1000;
    const BusyLongestMs = 8000;
    const Kinds = ['lane', 'name', 'club', 'class', 'series', 'total'];

    const caption = document.getElementById('caption');
    const status = document.getElementById('status');
    const table = document.getElementById('list');
    const titles = document.getElementById('titles');
    const rows = document.getElementById('rows');
    const empty = document.getElementById('empty');

    let lastTag = null;
    let lastList = null;
    let lastAnswer = Date.now();
    let refusalsInARow = 0;

    function twoDigits(n) {
        return (n < 10 ? '0' : '') + n;
    }

    function clock(date) {
        return twoDigits(date.getHours()) + ':' + twoDigits(date.getMinutes());
    }

    function kindClass(kind) {
        return 'k-' + (Kinds.includes(kind) ? kind : 'other');
    }

    function text(value) {
        return typeof value === 'string' ? value : '';
    }

    function setText(element, value) {
        if (element.textContent !== value) {
            element.textContent = value;
        }
    }

    function setClass(element, value) {
        if (element.className !== value) {
            element.className = value;
        }
    }

    function fillTitles(columns) {
        while (titles.cells.length > columns.length) {
            titles.deleteCell(-1);
        }
        columns.forEach((column, c) => {
            let th = titles.cells[c];
            if (!th) {
                th = document.createElement('th');
                th.scope = 'col';
                titles.appendChild(th);
            }
            setClass(th, kindClass(column.kind));
            setText(th, text(column.title));
        });
    }

    // The rows are kept and written in place, as the display does with the same list.
    function fillRows(columns, lines) {
        while (rows.rows.length > lines.length) {
            rows.deleteRow(-1);
        }
        lines.forEach((cells, r) => {
            const tr = rows.rows[r] || rows.insertRow(-1);
            while (tr.cells.length > columns.length) {
                tr.deleteCell(-1);
            }
            columns.forEach((column, c) => {
                const td = tr.cells[c] || tr.insertCell(-1);
                const cell = (Array.isArray(cells) && cells[c]) || {};
                setClass(td, kindClass(column.kind) + (cell.red === true ? ' red' : ''));
                setText(td, text(cell.text));
            });
        });
    }

    function showList(list) {
        const columns = Array.isArray(list.columns) ? list.columns : [];
        const lines = Array.isArray(list.rows) ? list.rows : [];
        const title = text(list.caption);
        setText(caption, title || 'Kvalvy');
        document.title = title ? title + ' – Kvalvy' : 'Kvalvy';
        fillTitles(columns);
        fillRows(columns, lines);
        empty.hidden = lines.length > 0;
    }

    function listShown() {
        return lastList !== null && Array.isArray(lastList.rows) && lastList.rows.length > 0;
    }

    function setStatus(message, alarm) {
        setText(status, message);
        status.classList.toggle('alarm', alarm);
        table.classList.toggle('old', alarm && listShown());
    }

    function showContact(list) {
        const contact = list.contact || {};
        if (contact.state === 'connected') {
            // No time of an update before a list with lanes is on the screen.
            const updated = listShown() ? text(list.updatedClock) : '';
            setStatus(updated ? 'Senast uppdaterad ' + updated : 'Väntar på skjutlagslistan från servern', false);
        } else if (contact.state === 'lost') {
            const since = text(contact.sinceClock);
            setStatus('Ingen kontakt med servern' + (since ? ' sedan ' + since : ''), true);
        } else {
            setStatus('Väntar på kontakt med servern', listShown());
        }
    }

    // The list's version as its tag names it, whichever encoding the answer came in.
    function versionOf(tag) {
        return (tag || '').replace(/^W\//, '').replace(/-gz"$/, '"');
    }

    function busyWaitMs(answer) {
        const asked = parseInt(answer.headers.get('Retry-After') || '', 10);
        const first = asked > 0 ? Math.max(BusyFirstMs, asked * 1000) : BusyFirstMs;
        const base = Math.min(BusyLongestMs, first * Math.pow(2, Math.min(3, refusalsInARow - 1)));
        return base * (0.5 + Math.random());
    }

    async function poll() {
        const started = Date.now();
        const abort = new AbortController();
        const timeout = setTimeout(() => abort.abort(), AnswerTimeoutMs);
        let waitMs = PollMs;
        try {
            const answer = await fetch('list.json', {cache: 'no-cache', signal: abort.signal});
            if (answer.status === 503) {
                // The display is there and answering: it only has no room for one more.
                refusalsInARow += 1;
                lastAnswer = Date.now();
                waitMs = busyWaitMs(answer);
                setStatus('Många besökare just nu – försöker igen', false);
                return;
            }
            if (!answer.ok) {
                throw new Error('HTTP ' + answer.status);
            }
            refusalsInARow = 0;
            const tag = answer.headers.get('ETag');
            if (tag === null || tag !== lastTag) {
                const list = await answer.json();
                lastTag = tag;
                lastList = list;
                showList(list);
                document.body.dataset.version = versionOf(tag);
            }
            lastAnswer = Date.now();
            showContact(lastList);
        } catch (error) {
            if (refusalsInARow > 0 && Date.now() - lastAnswer < DisplayGoneMs + BusyLongestMs) {
                setStatus('Många besökare just nu – försöker igen', false);
                waitMs = busyWaitMs({headers: new Headers()});
            } else if (Date.now() - lastAnswer >= DisplayGoneMs) {
                setStatus('Ingen kontakt med resultatskärmen sedan ' + clock(new Date(lastAnswer)), true);
            }
        } finally {
            clearTimeout(timeout);
            setTimeout(poll, Math.max(0, waitMs - (Date.now() - started)));
        }
    }

    poll();
})();
