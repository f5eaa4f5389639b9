#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The page in headless Chromium, driven as a person would: typing into the
# fields, clicking, pressing Esc, reading the fields, the progress bar and
# the message box. The figures expected are the node CLI's (which
# `make test-web` compares with the native one first).
#
#   web/tests/page_test.py BUILD_WEB_DIR            run the tests
#   web/tests/page_test.py BUILD_WEB_DIR --screenshots DIR
#                                                   the page at desktop and phone size
import base64
import json
import os
import re
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else 'build-web')
RESULTS = ['NCount1', 'NCount2', 'NCount3', 'MPD1', 'MPD2', 'MPD3', 'total']
# Every largest demand 100000: a search of many seconds in the page.
LONG_RUN = {'shtuk1_6': '100000', 'shtuk2_6': '100000', 'shtuk3_6': '100000'}
# Sale and return prices equal to the purchase price: every plan of a
# paper nearly ties (a flat landscape).
FLAT_PRICES = {'prod1': '0,5', 'muk1': '0,5', 'prod2': '0,7', 'muk2': '0,7', 'prod3': '1', 'muk3': '1'}
DESKTOP = (1000, 900)
DESKTOP_SHOT = (1000, 640)
PHONE = (360, 740)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Server:
    """python3 -m http.server on the built page (or on a copy of it)."""

    def __init__(self, folder=BUILD):
        self.port = free_port()
        self.folder = folder
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            [sys.executable, '-m', 'http.server', str(self.port), '--bind', '127.0.0.1', '--directory', self.folder],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(('127.0.0.1', self.port), timeout=0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError('the static server did not start')

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            self.process = None

    def url(self):
        return f'http://127.0.0.1:{self.port}/index.html'


class SilentServer:
    """A server that accepts every connection and never answers (a mobile
    network at its worst)."""

    def __init__(self, port):
        self.socket = socket.socket()
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.socket.bind(('127.0.0.1', port))
        self.socket.listen(64)
        self.held = []
        self.thread = threading.Thread(target=self.hold, daemon=True)
        self.thread.start()

    def hold(self):
        while True:
            try:
                self.held.append(self.socket.accept()[0])
            except OSError:
                return

    def stop(self):
        self.socket.close()
        for connection in self.held:
            connection.close()


def page_copy():
    """A copy of the built page to change (a new build, a broken module)."""
    folder = os.path.join(tempfile.mkdtemp(prefix='gazety-page-'), 'page')
    shutil.copytree(BUILD, folder, ignore=shutil.ignore_patterns('cmake', 'gazety-cli.js'))
    return folder


def cli(*args):
    """The node CLI's result fields for the same input texts."""
    out = subprocess.run(['node', os.path.join(BUILD, 'gazety-cli.js'), '--separator=,', *args],
                         capture_output=True, text=True)
    fields = dict(line.split('=', 1) for line in out.stdout.splitlines() if '=' in line)
    return fields, out.stderr.strip(), out.returncode


def native_cli():
    """The native gazety-cli beside the web build (make build), else the
    node one (compared with the native one by make test-web)."""
    native = os.environ.get('GAZETY_NATIVE_CLI') or os.path.join(BUILD, '..', 'build', 'gazety-cli')
    return [native] if os.path.exists(native) else ['node', os.path.join(BUILD, 'gazety-cli.js')]


def cli_demand_fields(journal, *filters):
    """The 36 demand fields as gazety-cli --journal=FILE --print-fields fills them."""
    out = subprocess.run(native_cli() + ['--separator=,', f'--journal={journal}', *filters, '--print-fields'],
                         capture_output=True, text=True, check=True)
    fields = dict(line.split('=', 1) for line in out.stdout.splitlines() if '=' in line and not line.startswith('#'))
    return {name: text for name, text in fields.items() if re.fullmatch(r'(shtuk|dnej)[123]_[1-6]', name)}


def journal_text(days, seed, separator=',', spreadsheet=False, minutes=False):
    """A journal of `days` days from 2026-01-05 (a Monday) in the desktop's
    format: some days sold out, some papers not stocked on Sundays; with
    `spreadsheet` as a spreadsheet saves it (sep= line, DD.MM.YYYY, a
    separator at each line's end, "20,00" counts under ';'); with `minutes`
    the soldoutK columns, most sell-outs with their minute."""
    import datetime
    import random
    rng = random.Random(seed)
    start = datetime.date(2026, 1, 5)
    header = separator.join(['date'] + [f'{c}{k}' for k in (1, 2, 3)
                                        for c in (('bought', 'returned', 'soldout') if minutes else ('bought', 'returned'))])
    lines = ([f'sep={separator}'] if spreadsheet else []) + [header + (separator if spreadsheet else '')]
    for i in range(days):
        date = start + datetime.timedelta(days=i)
        cells = [date.strftime('%d.%m.%Y') if spreadsheet else date.isoformat()]
        for k in range(3):
            if k == 2 and date.isoweekday() == 7:
                cells += ['', '', ''] if minutes else ['', '']
                continue
            bought = rng.randint(10, 40)
            returned = 0 if rng.random() < 0.3 else rng.randint(0, bought)
            if spreadsheet and separator == ';' and i % 5 == 0:
                cells += [f'{bought},00', str(returned)]
            else:
                cells += [str(bought), str(returned)]
            if minutes:
                minute = rng.randint(7 * 60, 19 * 60) if returned == 0 and rng.random() < 0.8 else None
                cells.append(f'{minute // 60:02}:{minute % 60:02}' if minute is not None else '')
        lines.append(separator.join(cells) + (separator if spreadsheet else ''))
    return '\r\n'.join(lines) + '\r\n' if spreadsheet else '\n'.join(lines) + '\n'


def set_size(driver, size):
    """A desktop window, or a phone's viewport (mobile emulation: the page's
    viewport meta and touch sizes apply)."""
    if size == PHONE:
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': size[0], 'height': size[1], 'deviceScaleFactor': 2, 'mobile': True})
    else:
        driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
        driver.set_window_size(*size)


def browser(downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for argument in ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--lang=ru',
                     '--hide-scrollbars', f'--window-size={DESKTOP[0]},{DESKTOP[1]}']:
        options.add_argument(argument)
    options.add_experimental_option('prefs', {
        'intl.accept_languages': 'ru',
        'download.default_directory': downloads,
        'download.prompt_for_download': False,
    })
    driver = webdriver.Chrome(service=Service(shutil.which('chromedriver') or '/usr/bin/chromedriver'),
                              options=options)
    driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
    return driver


class BrowserCase(unittest.TestCase):
    """The built page served on localhost and one Chromium with a downloads
    folder, for a class of tests."""
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.server.start()
        cls.downloads = tempfile.mkdtemp(prefix='gazety-web-')
        cls.driver = browser(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.downloads, ignore_errors=True)


class PageTest(BrowserCase):

    # ---- helpers ----------------------------------------------------------

    def open_page(self, size=DESKTOP, keep_storage=False):
        d = self.driver
        set_size(d, size)
        d.get(self.server.url())
        if not keep_storage:
            d.execute_script('localStorage.clear()')
            d.get(self.server.url())
        self.wait(lambda _: d.execute_script('return document.body.dataset.ready') == 'true')

    def clear_downloads(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))

    def unregister_service_workers(self):
        self.driver.set_script_timeout(30)
        self.driver.execute_async_script('navigator.serviceWorker.getRegistrations()'
                                         '.then((rs) => Promise.all(rs.map((r) => r.unregister()))).then(() => arguments[0]())')

    def wait(self, condition, timeout=20):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(condition)

    def field(self, name):
        return self.driver.find_element(By.ID, name)

    def value(self, name):
        return self.field(name).get_attribute('value')

    def type_into(self, name, text):
        f = self.field(name)
        f.click()
        f.send_keys(Keys.CONTROL, 'a')
        f.send_keys(Keys.DELETE)
        f.send_keys(text)

    def results(self):
        return {name: self.value(name) for name in RESULTS}

    def progress(self):
        bar = self.field('ProgressBar1')
        return int(float(bar.get_attribute('value'))), int(float(bar.get_attribute('max')))

    def running(self):
        return self.field('stop').is_enabled()

    def calculate(self):
        self.field('Button2').click()
        self.wait(lambda _: self.field('Button2').is_enabled() and not self.field('stop').is_enabled())

    def message(self):
        self.wait(lambda d: d.execute_script("return document.getElementById('message').open"))
        caption = self.field('message-caption').text
        text = self.driver.execute_script("return document.getElementById('message-text').textContent")
        self.field('message-ok').click()
        return caption, text

    # ---- the figures ------------------------------------------------------

    def test_typed_scenarios_show_the_cli_figures(self):
        cases = [
            {},
            {'shtuk1_6': '300'},
            {'slu4ij': '0', 'pok1': '0,55', 'prod3': '2,4', 'dnej2_3': '0'},
        ]
        self.open_page()
        so_far = {}
        for typed in cases:
            with self.subTest(typed=typed):
                for name, text in typed.items():
                    self.type_into(name, text)
                so_far.update(typed)
                self.calculate()
                expected, _, code = cli(*[f'{n}={t}' for n, t in so_far.items()])
                self.assertEqual(code, 0)
                self.assertEqual(self.results(), {n: expected[n] for n in RESULTS})
                self.assertEqual(self.progress(), (int(expected['ProgressBar1.Position']),
                                                   int(expected['ProgressBar1.Max'])))
        # The insight of the last run, with the explanation and both charts.
        self.driver.find_element(By.CSS_SELECTOR, '#details summary').click()
        insight = self.field('insight')
        self.assertIn('Почти так же выгодно', insight.text)
        self.assertEqual(len(insight.find_elements(By.CSS_SELECTOR, 'svg')), 2)
        self.assertIn('ожидаемый спрос своих покупателей', insight.text)

    def test_click_to_result_time(self):
        """From the click on «<max> за T» to the seven result fields showing
        the start-up scenario's figures, timed in the page (performance.now(),
        polled through a message channel, which the browser does not
        throttle). Printed; the bound is loose, as the machine is shared."""
        self.open_page()
        expected = [cli()[0][n] for n in RESULTS]
        d = self.driver
        d.set_script_timeout(30)
        times = []
        for _ in range(5):
            d.execute_script("for (const n of arguments[0]) document.getElementById(n).value = '0'", RESULTS)
            elapsed = d.execute_async_script("""
                const [names, want, done] = arguments;
                const fields = names.map((n) => document.getElementById(n));
                const channel = new MessageChannel();
                const start = performance.now();
                document.getElementById('Button2').click();
                channel.port1.onmessage = () => {
                  const now = performance.now();
                  if (fields.every((f, i) => f.value === want[i])) done(now - start);
                  else if (now - start > 20000) done(null);
                  else channel.port2.postMessage(0);
                };
                channel.port2.postMessage(0);""", RESULTS, expected)
            self.assertIsNotNone(elapsed, 'the result fields were not filled within 20 s')
            times.append(elapsed)
            self.wait(lambda _: self.field('Button2').is_enabled())
        print(f'\nclick to result, start-up scenario: first {times[0]:.1f} ms, '
              f'median of {len(times)} {statistics.median(times):.1f} ms', file=sys.stderr)
        self.assertLess(max(times), 2000)

    def test_messages_of_the_window(self):
        self.open_page()
        self.type_into('total', 'набрано')  # a result field typed over
        self.type_into('pok2', '0,5x')
        self.field('Button2').click()
        caption, text = self.message()
        _, shown, code = cli('pok2=0,5x')
        self.assertEqual(code, 1)
        self.assertEqual((caption, text), ('gazety', shown))
        # The box keeps the window's text; the field it names is marked and
        # has the focus once the box is closed, until it is typed into.
        self.wait(lambda d: d.switch_to.active_element.get_attribute('id') == 'pok2')
        self.assertEqual(self.field('pok2').get_attribute('aria-invalid'), 'true')
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, 'input[aria-invalid]'), [self.field('pok2')])

        self.type_into('pok2', '0,7')
        self.type_into('slu4ij', '150')
        self.field('Button2').click()
        caption, text = self.message()
        _, shown, code = cli('slu4ij=150')
        self.assertEqual(code, 1)
        self.assertEqual(caption.strip(), 'Информация')
        self.assertEqual(text, shown)
        # Neither run wrote a result field.
        self.assertEqual(self.results(), {**{n: '0' for n in RESULTS}, 'total': 'набрано'})

    def test_escape_stops_a_long_run_keeping_its_plan(self):
        self.open_page()
        for name, text in LONG_RUN.items():
            self.type_into(name, text)
        self.field('Button2').click()
        self.wait(lambda _: self.field('stop').is_enabled())
        # The page stays alive while the worker searches: the plans found
        # so far appear in the fields, the bar has the run's maximum.
        self.wait(lambda _: self.value('total') != '0')
        self.assertEqual(self.progress()[1], 100000)
        self.assertTrue(self.running())
        self.assertFalse(self.field('shtuk1_1').is_enabled())
        self.driver.find_element(By.TAG_NAME, 'body').send_keys(Keys.ESCAPE)
        self.wait(lambda _: self.field('Button2').is_enabled())
        kept = self.results()
        self.assertNotEqual(kept['total'], '0')
        # Its explanation comes from a fresh worker (the insight of a
        # 100000-copy demand takes seconds).
        self.wait(lambda _: 'не обязательно лучший' in self.field('status').text, timeout=120)
        self.assertIn('поиск остановлен', self.field('status').text)
        self.assertEqual(self.results(), kept)
        self.assertTrue(self.field('shtuk1_1').is_enabled())
        # The order of a stopped plan says so, as the window's does.
        origin = self.server.url().rsplit('/', 1)[0]
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {'origin': origin,
                                    'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.field('copy').click()
        self.wait(lambda _: self.field('status').text == 'заказ скопирован')
        copied = self.driver.execute_async_script('navigator.clipboard.readText().then(arguments[0])')
        self.assertRegex(copied, r'\nПоиск остановлен на \d+\u00a0% планов: это лучший из найденных планов')

    def test_a_flat_search_shows_signs_of_life_and_documents_do_not_wait(self):
        """Every largest demand 100000 with sale and return prices equal to
        the purchase price: a flat landscape, a search of minutes."""
        self.open_page()
        for name, text in {**LONG_RUN, **FLAT_PRICES}.items():
            self.type_into(name, text)
        self.field('Button2').click()
        self.wait(lambda _: self.running())
        # The status says the search goes on, for how long and how far,
        # each second anew.
        self.wait(lambda _: 'идёт поиск' in self.field('status').text)
        first = self.field('status').text
        self.assertIn('из 100000', first)
        self.wait(lambda _: self.field('status').text != first, timeout=10)
        # A save does not wait for the search, and a save with a stop right
        # after it still gives the file.
        self.clear_downloads()
        self.field('save').click()
        saved = os.path.join(self.downloads, 'сценарий.gazety')
        self.wait(lambda _: os.path.exists(saved) and os.path.getsize(saved) > 0, timeout=10)
        self.assertTrue(self.running())
        self.clear_downloads()
        self.field('save').click()
        self.driver.find_element(By.TAG_NAME, 'body').send_keys(Keys.ESCAPE)
        self.wait(lambda _: os.path.exists(saved) and os.path.getsize(saved) > 0, timeout=10)
        with open(saved, encoding='utf-8') as f:
            self.assertIn('muk1=0,5\n', f.read())
        self.wait(lambda _: self.field('Button2').is_enabled())
        self.assertIn('поиск остановлен', self.field('status').text)

    def test_a_run_after_a_stop_does_not_wait_for_the_explanation(self):
        """The stopped plan of a 100000-copy demand takes seconds to explain;
        a run begun right after the stop starts at once."""
        self.open_page()
        for name, text in LONG_RUN.items():
            self.type_into(name, text)
        self.field('Button2').click()
        self.wait(lambda _: self.value('total') != '0')
        d = self.driver
        d.set_script_timeout(30)
        elapsed = d.execute_async_script("""
            const done = arguments[0];
            document.getElementById('stop').click();
            for (const n of ['shtuk1_6', 'shtuk2_6', 'shtuk3_6']) document.getElementById(n).value = '50';
            const start = performance.now();
            document.getElementById('Button2').click();
            const wait = () => {
              if (!document.getElementById('Button2').disabled) done(performance.now() - start);
              else setTimeout(wait, 5);
            };
            wait();""")
        print(f'\nrun right after a stop: {elapsed:.0f} ms', file=sys.stderr)
        self.assertLess(elapsed, 1500)
        self.assertEqual(self.results(), {n: cli()[0][n] for n in RESULTS})
        self.assertNotIn('остановлен', self.field('status').text)

    def test_new_scenario_asks_and_results_outlive_a_reload(self):
        self.open_page()
        self.type_into('shtuk1_6', '60')
        self.calculate()
        expected = self.results()
        self.field('details').find_element(By.TAG_NAME, 'summary').click()
        explained = self.field('insight').text
        self.open_page(keep_storage=True)
        self.assertEqual(self.results(), expected)
        self.assertEqual(self.value('shtuk1_6'), '60')
        self.field('details').find_element(By.TAG_NAME, 'summary').click()
        self.assertEqual(self.field('insight').text, explained)
        self.assertTrue(self.field('copy').is_enabled())
        # «Новый сценарий» asks first; declined, nothing goes.
        self.field('new').click()
        alert = self.wait(lambda d: d.switch_to.alert)
        self.assertIn('начальным значениям', alert.text)
        alert.dismiss()
        self.assertEqual(self.value('shtuk1_6'), '60')
        self.assertEqual(self.results(), expected)
        self.field('new').click()
        self.wait(lambda d: d.switch_to.alert).accept()
        self.assertEqual(self.value('shtuk1_6'), '50')
        self.open_page(keep_storage=True)
        self.assertEqual(self.value('shtuk1_6'), '50')
        self.assertEqual(self.value('total'), '0')
        self.assertFalse(self.field('copy').is_enabled())

    # ---- documents and storage ------------------------------------------

    def test_scenario_files_and_the_last_scenario(self):
        self.clear_downloads()
        self.open_page()
        self.type_into('shtuk2_6', '77')
        self.type_into('pok3', '1,25')
        self.field('save').click()
        saved = os.path.join(self.downloads, 'сценарий.gazety')
        self.wait(lambda _: os.path.exists(saved) and os.path.getsize(saved) > 0)
        with open(saved, encoding='utf-8') as f:
            text = f.read()
        printed = subprocess.run(['node', os.path.join(BUILD, 'gazety-cli.js'), '--separator=,', '--print-fields',
                                  'shtuk2_6=77', 'pok3=1,25'], capture_output=True, text=True).stdout
        self.assertEqual(text, printed)
        # The first line names the separator the texts were written with.
        self.assertTrue(text.startswith('# gazety scenario; decimal separator ","\n'), text[:60])

        # The typed texts come back on the next visit.
        self.open_page(keep_storage=True)
        self.assertEqual(self.value('shtuk2_6'), '77')

        # Opening a file: the fields it names, start-up texts elsewhere; a bad
        # file changes nothing and says why.
        other = os.path.join(self.downloads, 'завтра.gazety')
        with open(other, 'w', encoding='utf-8') as f:
            f.write('# gazety scenario\nslu4ij=45\nshtuk1_6=64\ngazeta_2=Труд\n')
        self.driver.execute_script("document.getElementById('file').hidden = false")
        self.field('file').send_keys(other)
        self.wait(lambda _: self.value('slu4ij') == '45')
        self.assertEqual(self.value('shtuk1_6'), '64')
        self.assertEqual(self.value('shtuk2_6'), '50')
        # The file's own name of a paper heads its column and names it in
        # the explanation, as the window's caption does.
        names = [b.text for b in self.driver.find_elements(By.CSS_SELECTOR, '.paper h2 button')]
        self.assertEqual(names, ['известия', 'Труд', 'SPID-инфо'])
        self.calculate()
        self.wait(lambda d: 'Труд' in d.find_element(By.ID, 'insight').get_attribute('textContent'))
        bad = os.path.join(self.downloads, 'плохой.gazety')
        with open(bad, 'w', encoding='utf-8') as f:
            f.write('slu4ij=10\npok4=1\n')
        self.field('file').send_keys(bad)
        # Refused as the window refuses it: in Russian, naming the line
        # and the field, under the program's name.
        self.assertEqual(self.message(), ('Газеты', 'Не удалось открыть сценарий.\n'
                                                    'плохой.gazety, строка 2: неизвестное поле «pok4»'))
        refused = subprocess.run(['node', os.path.join(BUILD, 'gazety-cli.js'), '--scenario=плохой.gazety'],
                                 cwd=self.downloads, capture_output=True, text=True)
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(self.value('slu4ij'), '45')
        # Beyond the reader's limit by one byte: refused the same way.
        large = os.path.join(self.downloads, 'большой.gazety')
        with open(large, 'w', encoding='utf-8') as f:
            f.write('slu4ij=10\n' + '#' * (1024 * 1024 - 9))
        self.field('file').send_keys(large)
        self.assertEqual(self.message(), ('Газеты', 'Не удалось открыть сценарий.\nбольшой.gazety: файл больше 1 МиБ'))
        self.assertEqual(self.value('slu4ij'), '45')

    def test_copied_and_printed_order(self):
        self.open_page()
        self.calculate()
        d = self.driver
        origin = self.server.url().rsplit('/', 1)[0]
        d.execute_cdp_cmd('Browser.grantPermissions', {'origin': origin,
                          'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.field('copy').click()
        self.wait(lambda _: self.field('status').text == 'заказ скопирован')
        d.set_script_timeout(10)
        copied = d.execute_async_script('navigator.clipboard.readText().then(arguments[0])')
        # The window's order (tests/DocumentWindowTest.cpp), without the
        # seller's and supplier's lines the page has no settings for.
        self.assertEqual(copied, 'Заказ газет\n'
                                 'известия: 20 шт. по 0,5 — к оплате 10\n'
                                 'правда: 15 шт. по 0,7 — к оплате 10,5\n'
                                 'SPID-инфо: 20 шт. по 1 — к оплате 20\n'
                                 'итого к оплате: 40,5\n'
                                 'прибыль за день: известия 10, правда 7,39, SPID-инфо 20; итого 37,39\n')
        text, info = self.printed()
        self.assertIn('Pages:           1', info)
        for words in ['Заказ газет', 'к оплате', 'итого к оплате', '40,5', 'ожидаемая прибыль', '37,39',
                      'закупка в день']:
            self.assertIn(words, text)
        self.assertNotIn('<max> за T', text)
        # A changed field: the plan is not these fields', no order is
        # offered (as the window's menu) and none printed.
        self.type_into('prod1', '1,5')
        self.assertFalse(self.field('copy').is_enabled())
        self.assertFalse(self.field('print').is_enabled())
        text, _ = self.printed()
        self.assertNotIn('к оплате', text)
        self.assertIn('Заказа нет', text)
        self.type_into('prod1', '1')
        self.assertTrue(self.field('copy').is_enabled())

    def printed(self):
        pdf = base64.b64decode(self.driver.execute_cdp_cmd('Page.printToPDF', {'printBackground': False})['data'])
        with tempfile.NamedTemporaryFile(suffix='.pdf') as f:
            f.write(pdf)
            f.flush()
            info = subprocess.run(['pdfinfo', f.name], capture_output=True, text=True).stdout
            text = subprocess.run(['pdftotext', f.name, '-'], capture_output=True, text=True).stdout
        return text, info

    def test_offline_reload(self):
        self.open_page()
        d = self.driver
        d.set_script_timeout(30)
        d.execute_async_script('navigator.serviceWorker.ready.then(() => arguments[0]())')
        d.refresh()  # now under the service worker
        self.wait(lambda _: d.execute_script('return navigator.serviceWorker.controller !== null'))
        self.server.stop()
        try:
            d.refresh()
            self.wait(lambda _: d.execute_script('return document.body.dataset.ready') == 'true')
            self.calculate()
            self.assertEqual(self.value('total'), '37,3920021057129')
        finally:
            self.server.start()  # the same port for the tests after
            d.execute_script('return navigator.serviceWorker.getRegistrations()'
                             '.then(rs => Promise.all(rs.map(r => r.unregister())))')

    def test_installable(self):
        """What a browser needs to offer the page for the home screen: the
        manifest the page links parses and names the page, how it opens and
        icons whose files exist at the sizes stated; the service worker
        registers and controls the page; and Chromium finds nothing missing."""
        self.open_page()
        d = self.driver
        d.set_script_timeout(30)
        href, text = d.execute_async_script("""
            const done = arguments[0];
            const href = document.querySelector('link[rel=manifest]').href;
            fetch(href).then((r) => r.text()).then((text) => done([href, text]));""")
        manifest = json.loads(text)
        touch = d.execute_script("return document.querySelector('link[rel=apple-touch-icon]').getAttribute('href')")
        with open(os.path.join(BUILD, touch), 'rb') as f:
            self.assertEqual(struct.unpack('>II', f.read(24)[16:24]), (180, 180))
        for key in ('name', 'short_name', 'start_url', 'display', 'icons'):
            self.assertTrue(manifest.get(key), key)
        self.assertIn(manifest['display'], ('standalone', 'fullscreen', 'minimal-ui'))
        base = href.rsplit('/', 1)[0] + '/'
        self.assertTrue(d.execute_async_script(
            "fetch(new URL(arguments[0], arguments[1])).then((r) => arguments[2](r.ok))",
            manifest['start_url'], base))
        for icon in manifest['icons']:
            with self.subTest(icon=icon['src']):
                with open(os.path.join(BUILD, icon['src']), 'rb') as f:
                    data = f.read()
                sizes = icon['sizes'].split()
                if icon.get('type') == 'image/svg+xml':
                    self.assertEqual(sizes, ['any'])  # scalable: drawn in a view box
                    self.assertIn(b'viewBox=', data)
                else:
                    self.assertEqual(data[:8], b'\x89PNG\r\n\x1a\n')
                    width, height = struct.unpack('>II', data[16:24])
                    self.assertIn(f'{width}x{height}', sizes)
        try:
            scope = d.execute_async_script(
                'navigator.serviceWorker.ready.then((r) => arguments[0](r.scope))')
            self.assertEqual(scope, base)
            d.refresh()
            self.wait(lambda _: d.execute_script('return navigator.serviceWorker.controller !== null'))
            self.assertEqual(d.execute_cdp_cmd('Page.getAppManifest', {}).get('errors'), [])
            self.assertEqual(d.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])
        finally:
            d.execute_async_script('navigator.serviceWorker.getRegistrations()'
                                   '.then((rs) => Promise.all(rs.map((r) => r.unregister()))).then(() => arguments[0]())')

    # ---- the phone --------------------------------------------------------

    def test_phone_layout(self):
        self.open_page(PHONE)
        d = self.driver
        self.assertLessEqual(d.execute_script('return document.documentElement.scrollWidth'),
                             d.execute_script('return document.documentElement.clientWidth'))
        small = d.execute_script("""
            return [...document.querySelectorAll('input:not([type=file]), button, summary')]
              .filter(e => e.offsetParent !== null)
              .map(e => [e.id || e.textContent, e.getBoundingClientRect()])
              .filter(([, r]) => r.width < 44 || r.height < 44)
              .map(([id, r]) => `${id} ${r.width}x${r.height}`);""")
        self.assertEqual(small, [])
        # One column per paper: the papers stand one above the other.
        tops = [s.rect['y'] for s in d.find_elements(By.CSS_SELECTOR, '.paper')]
        self.assertEqual(tops, sorted(tops))
        self.assertEqual(len(set(s.rect['x'] for s in d.find_elements(By.CSS_SELECTOR, '.paper'))), 1)
        self.assertEqual(self.field('shtuk1_1').get_attribute('inputmode'), 'numeric')
        self.assertEqual(self.field('pok1').get_attribute('inputmode'), 'decimal')
        self.type_into('shtuk1_6', '60')
        self.calculate()
        self.assertEqual(self.results()['total'], cli('shtuk1_6=60')[0]['total'])

    def test_phone_plan_beside_the_button_and_legible_charts(self):
        self.open_page(PHONE)
        d = self.driver
        d.execute_script("document.getElementById('Button2').scrollIntoView({block: 'center'})")
        self.calculate()
        # The plan is on screen with the button: three quantities and the
        # total, money rounded.
        beside = self.field('plan-beside')
        self.assertEqual(beside.text, 'известия 20 · правда 15 · SPID-инфо 20 шт.; итого 37,39')
        height = d.execute_script('return window.innerHeight')
        for element in (beside, self.field('Button2')):
            top, bottom = d.execute_script('const r = arguments[0].getBoundingClientRect(); return [r.top, r.bottom]',
                                           element)
            self.assertTrue(0 <= top and bottom <= height, (element.get_attribute('id'), top, bottom, height))
        # The charts' text is at least 11 CSS px as shown, and both axes
        # have titles.
        d.find_element(By.CSS_SELECTOR, '#details summary').click()
        sizes = d.execute_script("""
            return [...document.querySelectorAll('#insight svg')].flatMap((svg) => {
              const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
              return [...svg.querySelectorAll('text')].map((t) => Number(t.getAttribute('font-size')) * scale);
            });""")
        self.assertTrue(sizes)
        self.assertGreaterEqual(min(sizes), 11)
        titles = [t.get_attribute('textContent') for t in d.find_elements(By.CSS_SELECTOR, '#insight svg .axis-title')]
        self.assertEqual(titles, ['закупка газеты, шт.', 'итого за день', 'прибыль за день',
                                  'доля дней с меньшей прибылью'])
        self.assertLessEqual(d.execute_script('return document.documentElement.scrollWidth'),
                             d.execute_script('return document.documentElement.clientWidth'))

    # ---- a module that does not load, the kept copy ---------------------

    def test_a_broken_module_says_so(self):
        for damage in ('missing', 'corrupt'):
            with self.subTest(damage=damage):
                folder = page_copy()
                wasm = os.path.join(folder, 'gazety_web.wasm')
                if damage == 'missing':
                    os.remove(wasm)
                else:
                    with open(wasm, 'r+b') as f:
                        f.truncate(os.path.getsize(wasm) // 3)
                server = Server(folder)
                server.start()
                try:
                    self.driver.get(server.url())
                    self.wait(lambda d: d.execute_script('return document.body.dataset.ready') == 'failed')
                    self.assertIn('Не удалось загрузить модуль расчёта', self.field('load-failed').text)
                    self.assertFalse(self.field('form').is_displayed())
                finally:
                    self.unregister_service_workers()
                    server.stop()
                    shutil.rmtree(os.path.dirname(folder), ignore_errors=True)

    def test_the_kept_copy_serves_at_once_and_a_new_build_the_next_visit(self):
        folder = page_copy()
        server = Server(folder)
        server.start()
        d = self.driver
        d.set_script_timeout(30)
        try:
            d.get(server.url())
            self.wait(lambda _: d.execute_script('return document.body.dataset.ready') == 'true')
            d.execute_async_script('navigator.serviceWorker.ready.then(() => arguments[0]())')
            # A network that accepts and never answers: the kept copy
            # opens and calculates at once.
            server.stop()
            silent = SilentServer(server.port)
            try:
                start = time.monotonic()
                d.get(server.url())
                self.wait(lambda _: d.execute_script('return document.body.dataset.ready') == 'true', timeout=10)
                opened = time.monotonic() - start
                self.calculate()
                self.assertEqual(self.value('total'), '37,3920021057129')
            finally:
                silent.stop()
            print(f'\nopened on a silent network in {opened:.2f} s', file=sys.stderr)
            self.assertLess(opened, 5)
            # A new build (another page and its service worker): this visit
            # still shows the kept copy, the next one the new build, and
            # only its cache is left.
            with open(os.path.join(folder, 'index.html'), encoding='utf-8') as f:
                page = f.read()
            with open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8') as f:
                f.write(page.replace('<title>газеты</title>', '<title>газеты 2</title>'))
            with open(os.path.join(folder, 'sw.js'), encoding='utf-8') as f:
                worker = f.read()
            with open(os.path.join(folder, 'sw.js'), 'w', encoding='utf-8') as f:
                f.write(worker.replace("const CACHE = 'gazety-page-", "const CACHE = 'gazety-page-new-"))
            server.start()
            d.get(server.url())
            self.assertEqual(d.title, 'газеты')
            # The new service worker active (its install kept the new
            # files, its activation deleted the old cache).
            self.wait(lambda _: d.execute_async_script("""
                const done = arguments[0];
                Promise.all([caches.keys(), navigator.serviceWorker.getRegistration()]).then(([keys, r]) => done(
                  keys.filter((n) => n.startsWith('gazety-page')).join(' ').startsWith('gazety-page-new-') &&
                  r.active !== null && r.active.state === 'activated' && !r.installing && !r.waiting));"""))
            d.get(server.url())
            self.assertEqual(d.title, 'газеты 2')
            caches = d.execute_async_script('caches.keys().then(arguments[0])')
            self.assertEqual(len([n for n in caches if n.startswith('gazety-page')]), 1, caches)
        finally:
            self.unregister_service_workers()
            server.stop()
            shutil.rmtree(os.path.dirname(folder), ignore_errors=True)


class JournalTest(BrowserCase):
    """The journal at the kiosk, at phone size: the days kept in the browser
    offline and across reloads and tabs, the desktop's file in and out
    through the module's journal reader and writer, the demand filled as the
    CLI fills it, tomorrow's order."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.files = tempfile.mkdtemp(prefix='gazety-journal-')

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.files, ignore_errors=True)

    def wait(self, condition, timeout=20):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(condition)

    def open_page(self, clear=True, clock='11:05'):
        """The page at phone size, its days cleared; the page's clock (what a
        «распродано» tap writes) set to `clock` today."""
        d = self.driver
        set_size(d, PHONE)
        d.get(self.server.url())
        if clear:
            d.set_script_timeout(30)
            d.execute_async_script("""
                localStorage.clear();
                const done = arguments[0];
                const r = indexedDB.deleteDatabase('gazety-journal');
                r.onsuccess = r.onerror = r.onblocked = () => done();""")
            d.get(self.server.url())
        self.wait_ready()
        self.set_clock(clock)

    def set_clock(self, clock, day=None):
        """The page's clock at `clock` ("HH:MM") of today, or of `day` (ISO)."""
        hours, minutes = map(int, clock.split(':'))
        self.clock = clock
        self.driver.execute_script("""
            const [h, m, day] = [arguments[0], arguments[1], arguments[2]];
            const Real = window.RealDate || Date;
            window.RealDate = Real;
            window.Date = class extends Real {
              constructor(...a) {
                if (a.length) { super(...a); return; }
                super();
                if (day) { const [y, mo, dd] = day.split('-').map(Number); this.setFullYear(y, mo - 1, dd); }
                this.setHours(h, m, 0, 0);
              }
            };""", hours, minutes, day)

    def wait_ready(self):
        self.wait(lambda d: d.execute_script('return document.body.dataset.journal') == 'ready')

    def stored(self):
        self.driver.set_script_timeout(30)
        return self.driver.execute_async_script("""
            const done = arguments[0];
            const open = indexedDB.open('gazety-journal', 1);
            open.onsuccess = () => {
              const r = open.result.transaction('days').objectStore('days').getAll();
              r.onsuccess = () => { open.result.close(); done(r.result.map(d => [d.date, d.papers])); };
            };""")

    def status(self):
        return self.driver.find_element(By.ID, 'journal-status').text

    def set_date(self, iso):
        self.driver.execute_script("""
            const f = document.getElementById('journal-date');
            f.value = arguments[0];
            f.dispatchEvent(new Event('change'));""", iso)

    def enter(self, name, text):
        f = self.driver.find_element(By.ID, name)
        f.click()
        f.send_keys(Keys.CONTROL, 'a')
        f.send_keys(text)

    def enter_day(self, iso, cells):
        """Types a day as a seller would: per paper bought, then handed back
        or the «распродано» tap, on that day itself (the page's clock set to
        it: a tap notes the clock's minute only on the day it is made); waits
        until the status says it is kept."""
        self.set_clock(getattr(self, 'clock', '11:05'), iso)
        self.set_date(iso)
        for k, (bought, returned) in enumerate(cells, 1):
            self.enter(f'bought{k}', str(bought))
            if returned == 'soldout':
                self.driver.find_element(By.ID, f'soldout{k}').click()
            else:
                self.enter(f'returned{k}', str(returned))
        self.driver.find_element(By.ID, 'journal-save-day').click()
        self.wait(lambda _: [d for d in self.stored() if d[0] == iso and all(c and c[1] is not None for c in d[1])])

    def import_file(self, text, name='days.csv', encoding='utf-8'):
        path = os.path.join(self.files, name)
        with open(path, 'wb') as f:
            f.write(text.encode(encoding) if isinstance(text, str) else text)
        self.driver.find_element(By.ID, 'journal-file').send_keys(path)
        return path

    def filled(self):
        return self.driver.execute_script("""
            const out = {};
            for (const e of document.querySelectorAll('input[id^=shtuk], input[id^=dnej]')) out[e.id] = e.value;
            return out;""")

    def fill_from_journal(self, weekday='0', weeks='0'):
        d = self.driver
        d.execute_script("document.getElementById('journal-weekday').value = arguments[0];"
                         "document.getElementById('journal-weeks').value = arguments[1];"
                         "for (const e of document.querySelectorAll('input[id^=shtuk], input[id^=dnej]')) e.value = '';",
                         weekday, weeks)
        d.find_element(By.ID, 'journal-fill').click()
        self.wait(lambda _: d.execute_script("return document.getElementById('dnej1_1').value") != '')
        return self.filled()

    # ---- tests --------------------------------------------------------

    def test_three_days_offline_then_reload_and_export_the_writers_bytes(self):
        d = self.driver
        self.open_page()
        d.set_script_timeout(30)
        d.execute_async_script('navigator.serviceWorker.ready.then(() => arguments[0]())')
        d.refresh()
        self.wait(lambda _: d.execute_script('return navigator.serviceWorker.controller !== null'))
        self.wait_ready()
        self.set_clock('11:05')
        # No day closed yet: no order for tomorrow, and why.
        self.wait(lambda _: 'нет закрытых дней' in d.find_element(By.ID, 'tomorrow-note').text)
        self.server.stop()
        try:
            self.enter_day('2026-12-14', [(20, 3), (15, 'soldout'), (30, 12)])
            self.enter_day('2026-12-16', [(22, 0), (15, 4), (31, 'soldout')])
            self.enter_day('2026-12-15', [(18, 18), (16, 2), (29, 1)])
            # The third paper not stocked one day: its cells left empty.
            self.set_date('2026-12-15')
            self.enter('bought3', Keys.BACKSPACE * 3)
            self.enter('returned3', Keys.BACKSPACE * 3)
            d.find_element(By.ID, 'journal-save-day').click()
            self.wait(lambda _: ['2026-12-15', [[18, 18], [16, 2], None]] in self.stored())
            self.assertIn(['2026-12-14', [[20, 3], [15, 0, '11:05'], [30, 12]]], self.stored())
            d.refresh()
            self.wait_ready()
            self.assertEqual(len(self.stored()), 3)
            # Tomorrow's order in place (the page below it has moved down).
            self.wait(lambda _: d.find_elements(By.CSS_SELECTOR, '#tomorrow-order tr.total'), timeout=60)
            d.find_element(By.CSS_SELECTOR, '#journal-past summary').click()
            self.wait(lambda _: [li.get_attribute('data-date') for li in d.find_elements(By.CSS_SELECTOR, '#journal-days li')]
                      == ['2026-12-16', '2026-12-15', '2026-12-14'])
            for name in os.listdir(self.downloads):
                os.remove(os.path.join(self.downloads, name))
            d.find_element(By.ID, 'journal-export').click()
            self.wait(lambda _: [n for n in os.listdir(self.downloads) if n.endswith('.csv')])
        finally:
            self.server.start()
            d.execute_script('return navigator.serviceWorker.getRegistrations()'
                             '.then(rs => Promise.all(rs.map(r => r.unregister())))')
        name = [n for n in os.listdir(self.downloads) if n.endswith('.csv')][0]
        with open(os.path.join(self.downloads, name), 'rb') as f:
            exported = f.read()
        # journal/'s writer: the header, the days by date, ',', LF, a paper
        # not stocked as empty cells; the «распродано» taps' minute in the
        # soldout columns (a sell-out typed as 0 has none).
        self.assertEqual(exported, b'date,bought1,returned1,soldout1,bought2,returned2,soldout2,'
                                   b'bought3,returned3,soldout3\n'
                                   b'2026-12-14,20,3,,15,0,11:05,30,12,\n'
                                   b'2026-12-15,18,18,,16,2,,,,\n'
                                   b'2026-12-16,22,0,,15,4,,31,0,11:05\n')
        # ... and the native reader fills from it what the page fills.
        path = os.path.join(self.files, 'exported.csv')
        with open(path, 'wb') as f:
            f.write(exported)
        self.assertEqual(self.fill_from_journal(), cli_demand_fields(path))

    def test_bad_journals_say_why_in_russian_and_keep_the_days(self):
        self.open_page()
        self.enter_day('2026-12-14', [(20, 3), (15, 1), (30, 12)])
        cases = [
            ('date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,5,1,4,0,,\n2026-12-02,4,1,4,5,,\n',
             ['строка 3', 'сдано больше, чем куплено']),
            ('date;bought1;returned1;bought2;returned2;bought3;returned3\n2026-02-30;5;1;4;0;;\n', ['строка 2']),
            ('datum,a,b\n', []),
        ]
        for i, (text, parts) in enumerate(cases):
            with self.subTest(text=text):
                self.import_file(text, f'bad{i}.csv')
                self.wait(lambda _: f'bad{i}.csv' in self.status())
                for part in parts:
                    self.assertIn(part, self.status())
                self.assertRegex(self.status().split(':', 1)[1], '[а-яё]{3,}')
        self.assertEqual([d[0] for d in self.stored()], ['2026-12-14'])

    def test_a_day_takes_few_taps_and_two_tabs_keep_each_others_days(self):
        d = self.driver
        self.open_page()
        d.execute_script("window.taps = 0; document.addEventListener('pointerdown', () => ++window.taps, true);")
        self.enter_day('2026-12-14', [(20, 3), (15, 'soldout'), (30, 12)])
        taps = d.execute_script('return window.taps')
        self.assertLessEqual(taps, 6 * 3)
        self.assertLessEqual((taps - 1) / 3, 2)  # per paper two taps (a field each, or a field and «распродано»)
        first = d.current_window_handle
        d.switch_to.new_window('tab')
        try:
            set_size(d, PHONE)
            d.get(self.server.url())
            self.wait_ready()
            self.enter_day('2026-12-15', [(10, 1), (11, 2), (12, 3)])
        finally:
            d.close()
            d.switch_to.window(first)
        # The first tab writes a cell of its own day after the other tab's write.
        self.set_date('2026-12-14')
        self.enter('returned1', '4')
        d.find_element(By.ID, 'journal-save-day').click()
        self.wait(lambda _: ['2026-12-14', [[20, 4], [15, 0, '11:05'], [30, 12]]] in self.stored())
        self.assertIn(['2026-12-15', [[10, 1], [11, 2], [12, 3]]], self.stored())
        # Delete and undo, once tomorrow's order stands above the list.
        self.wait(lambda _: d.find_elements(By.CSS_SELECTOR, '#tomorrow-order tr.total'), timeout=60)
        d.find_element(By.CSS_SELECTOR, '#journal-past summary').click()
        self.wait(lambda _: d.find_elements(By.CSS_SELECTOR, '#journal-days li[data-date="2026-12-15"] [data-do=delete]'))
        d.find_element(By.CSS_SELECTOR, '#journal-days li[data-date="2026-12-15"] [data-do=delete]').click()
        self.wait(lambda _: len(self.stored()) == 1)
        d.find_element(By.ID, 'journal-undo').click()
        self.wait(lambda _: len(self.stored()) == 2)

    def test_a_91_day_journal_fills_the_fields_as_the_cli_and_again_after_a_reload(self):
        d = self.driver
        self.open_page()
        text = journal_text(91, seed=7, separator=';', spreadsheet=True)
        path = self.import_file(text, 'season.csv')
        self.wait(lambda _: len(self.stored()) == 91)
        self.assertEqual(self.fill_from_journal(), cli_demand_fields(path))
        self.assertEqual(self.fill_from_journal('3', '8'), cli_demand_fields(path, '--weekday=3', '--weeks=8'))
        d.refresh()
        self.wait_ready()
        self.assertEqual(self.fill_from_journal(), cli_demand_fields(path))
        # Tomorrow's order: per paper the copies, the price and the sum to pay.
        self.wait(lambda _: d.find_elements(By.CSS_SELECTOR, '#tomorrow-order tr.total'), timeout=60)
        rows = d.find_elements(By.CSS_SELECTOR, '#tomorrow-order tbody tr')
        self.assertEqual(len(rows), 4)
        self.assertTrue(d.find_element(By.ID, 'tomorrow-copy').is_enabled())
        self.wait(lambda _: d.find_element(By.ID, 'journal-week').text.count('\n') >= 6, timeout=120)

    def test_sell_out_minutes_through_import_export_taps_and_fill(self):
        d = self.driver
        self.open_page()
        # The desktop writer's bytes with minutes: in and out unchanged, and
        # the demand they stand for filled as the CLI fills it.
        text = journal_text(60, seed=5, minutes=True)
        path = self.import_file(text, 'timed.csv')
        self.wait(lambda _: len(self.stored()) == 60)
        self.maxDiff = None
        self.assertEqual(self.fill_from_journal(), cli_demand_fields(path))
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        d.find_element(By.ID, 'journal-export').click()
        self.wait(lambda _: [n for n in os.listdir(self.downloads) if n.endswith('.csv') and os.path.getsize(os.path.join(self.downloads, n))])
        name = [n for n in os.listdir(self.downloads) if n.endswith('.csv')][0]
        with open(os.path.join(self.downloads, name), 'rb') as f:
            self.assertEqual(f.read(), text.encode())
        # A tap within the opening hours writes the minute, shown in today's
        # row and the list; handing copies back takes the minute away.
        today = d.execute_script(
            "const t = new Date(); const p = (n) => String(n).padStart(2, '0');"
            "return `${t.getFullYear()}-${p(t.getMonth() + 1)}-${p(t.getDate())}`;")
        self.set_date(today)
        self.enter('bought1', '20')
        d.find_element(By.ID, 'soldout1').click()
        self.wait(lambda _: [today, [[20, 0, '11:05'], None, None]] in self.stored())
        self.assertIn('11:05', d.find_element(By.ID, 'soldout1').text)
        d.find_element(By.CSS_SELECTOR, '#journal-past summary').click()
        self.wait(lambda _: '11:05' in d.find_element(By.CSS_SELECTOR, f'#journal-days li[data-date="{today}"]').text)
        self.enter('returned1', '2')
        d.find_element(By.ID, 'journal-save-day').click()
        self.wait(lambda _: [today, [[20, 2], None, None]] in self.stored())
        # A past day's tap marks it sold out but writes no minute: the clock
        # now says nothing of that day.
        self.set_date('2025-12-20')
        self.enter('bought3', '9')
        d.find_element(By.ID, 'soldout3').click()
        self.wait(lambda _: ['2025-12-20', [None, None, [9, 0]]] in self.stored())
        # Outside the opening hours: said in Russian, the day a sell-out
        # all the same, without a minute.
        self.set_clock('03:12')
        self.set_date(today)
        self.enter('bought2', '15')
        d.find_element(By.ID, 'soldout2').click()
        self.wait(lambda _: [today, [[20, 2], [15, 0], None]] in self.stored())
        self.wait(lambda _: '03:12' in self.status())
        self.assertIn('вне часов работы 07:00-19:00', self.status())
        self.assertIn('без минуты', self.status())
        # A file holding the minutes is kept whole: a minute outside the
        # hours refused with its reason, nothing of the kept days changed.
        before = self.stored()
        self.import_file('date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3\n'
                         '2026-12-01,5,0,06:30,,,,,,\n', 'early.csv')
        self.wait(lambda _: 'early.csv' in self.status())
        self.assertIn('строка 2', self.status())
        self.assertEqual(self.stored(), before)

    def test_phone_sizes_and_a_ten_year_journal_opens_fast(self):
        d = self.driver
        self.open_page()
        path = self.import_file(journal_text(3650, seed=11), 'ten-years.csv')
        self.wait(lambda _: len(self.stored()) == 3650, timeout=60)
        # A seller who taps «Заполнить» the moment the journal is usable
        # (a script of the test's, run in the page as it loads): the fill
        # then works from days the page has not read yet.
        tap = d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            new MutationObserver((_, observer) => {
              if (document.body && document.body.dataset.journal === 'ready') {
                observer.disconnect();
                document.getElementById('journal-fill').click();
                const poll = () => {
                  if (document.getElementById('journal').dataset.fillMs) window.tappedFillAt = performance.now();
                  else setTimeout(poll, 5);
                };
                poll();
              }
            }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-journal'] });"""})
        d.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 4})
        try:
            d.refresh()
            self.wait_ready()
            polled = d.execute_script("return performance.now()")
            opened = int(d.find_element(By.ID, 'journal').get_attribute('data-ready-ms'))
            self.wait(lambda _: d.execute_script('return window.tappedFillAt') is not None)
            tapped = d.execute_script('return window.tappedFillAt')
            self.assertEqual(self.filled(), cli_demand_fields(path))
            self.assertIn('дней 3650', self.status())
            # The first screen comes before the rest of the days are read:
            # today's row as stored.
            shown = d.execute_script("""
                return [document.getElementById('journal-date').value, document.getElementById('journal-past-title').textContent,
                        [1, 2, 3].map((k) => [document.getElementById('bought' + k).value, document.getElementById('returned' + k).value])];""")
            started = time.monotonic()
            fields = self.fill_from_journal()
            took = time.monotonic() - started
            in_page = int(d.find_element(By.ID, 'journal').get_attribute('data-fill-ms'))
        finally:
            d.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 1})
            d.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', tap)
        print(f'\n  3,650 days at 4x CPU: open {opened} ms ({polled:.0f} ms when the driver saw it), '
              f'open and filled at once {tapped:.0f} ms, '
              f'fill {in_page} ms ({took * 1000:.0f} ms with the driver\'s round trips)', file=sys.stderr)
        self.assertLess(in_page, 1000)
        self.assertEqual(fields, cli_demand_fields(path))
        self.assertIn('дней 3650', self.status())
        today = dict(self.stored())[shown[0]]
        self.assertEqual(shown[2], [[str(c[0]), str(c[1])] if c else ['', ''] for c in today])
        # How many days there are is said once they are all in.
        self.assertRegex(shown[1], r'\((…|3650)\)$')
        self.wait(lambda _: '(3650)' in d.find_element(By.ID, 'journal-past-title').text)
        # Phone first: nothing sideways, thumb-sized, digit keyboard, no zoom,
        # today's row on the first screen, where the days are kept said.
        self.assertLessEqual(d.execute_script('return document.documentElement.scrollWidth'), PHONE[0])
        small = d.execute_script("""
            return [...document.querySelectorAll('#journal input:not([type=file]), #journal button, #journal select, #journal summary')]
              .filter(e => e.offsetParent !== null)
              .filter(e => e.getBoundingClientRect().height < 44 || e.getBoundingClientRect().width < 44
                           || (e.tagName !== 'BUTTON' && e.tagName !== 'SUMMARY' && parseFloat(getComputedStyle(e).fontSize) < 16))
              .map(e => e.id || e.textContent);""")
        self.assertEqual(small, [])
        self.assertEqual(d.find_element(By.ID, 'bought1').get_attribute('inputmode'), 'numeric')
        self.assertLessEqual(d.find_element(By.ID, 'journal-save-day').rect['y']
                             + d.find_element(By.ID, 'journal-save-day').rect['height'], PHONE[1])
        self.assertTrue(d.find_element(By.ID, 'journal-kept').text)


class PageSourceTest(unittest.TestCase):
    def test_the_words_come_from_the_module(self):
        """The page's script and HTML keep no seller's word of their own
        (words/ has them all, the module hands them over), apart from what
        the page says when the module cannot load and its name (the
        manifest's, before any script runs)."""
        web = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
        sources = ['index.html', 'page.js'] + [os.path.join('page', n) for n in os.listdir(os.path.join(web, 'page'))]
        for name in sources:
            with self.subTest(file=name):
                with open(os.path.join(web, name), encoding='utf-8') as f:
                    text = f.read()
                if name == 'index.html':
                    start, end = text.index('<p id="load-failed"'), text.index('</p>', text.index('<p id="load-failed"'))
                    text = text[:start] + text[end:]
                lines = [line for line in text.splitlines()
                         if re.search('[А-Яа-яЁё]', line.split('//')[0] if name.endswith('.js') else line)
                         and not line.lstrip().startswith(('//', '<!--', '<title>'))]
                self.assertEqual(lines, [])


def screenshots(folder):
    """The page after one calculation at desktop and phone size (the phone's
    top and, scrolled, its button and total), and the plan's details."""
    server = Server()
    server.start()
    downloads = tempfile.mkdtemp(prefix='gazety-web-')
    driver = browser(downloads)
    try:
        shots = [('web-desktop.png', DESKTOP_SHOT, None), ('web-phone.png', PHONE, None),
                 ('web-phone-result.png', PHONE, 'Button2'), ('web-details.png', (1000, 1700), 'details')]
        for name, size, target in shots:
            set_size(driver, size)
            driver.get(server.url())
            driver.execute_script('localStorage.clear()')
            driver.get(server.url())
            WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.body.dataset.ready'))
            driver.find_element(By.ID, 'Button2').click()
            WebDriverWait(driver, 20).until(lambda d: d.find_element(By.ID, 'total').get_attribute('value') != '0'
                                            and d.find_element(By.ID, 'Button2').is_enabled())
            if target == 'details':
                driver.find_element(By.CSS_SELECTOR, '#details summary').click()
            if target:
                driver.execute_script(f"document.getElementById('{target}').scrollIntoView({{block: 'center'}})")
            else:  # the form's top (the journal stands above it)
                driver.execute_script("document.getElementById('form').scrollIntoView()")
            driver.save_screenshot(os.path.join(folder, name))
        journal_screenshots(driver, server, folder)
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(downloads, ignore_errors=True)


def journal_screenshots(driver, server, folder):
    """The journal at phone size with 91 days: tomorrow's order and today's
    row (the first screen), the past days, the week and the plan against
    the days."""
    import datetime
    set_size(driver, PHONE)
    driver.get(server.url())
    driver.execute_script('localStorage.clear(); indexedDB.deleteDatabase("gazety-journal")')
    driver.get(server.url())
    WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.body.dataset.journal') == 'ready')
    files = tempfile.mkdtemp(prefix='gazety-journal-')
    try:
        path = os.path.join(files, 'season.csv')
        with open(path, 'w', encoding='utf-8') as f:
            f.write(journal_text(91, seed=7))
        driver.find_element(By.ID, 'journal-file').send_keys(path)
        WebDriverWait(driver, 60).until(lambda d: d.find_elements(By.CSS_SELECTOR, '#tomorrow-order tr.total'))
        # Today: bought in the morning, one paper sold out.
        driver.execute_script("""
            const f = document.getElementById('journal-date');
            f.value = arguments[0]; f.dispatchEvent(new Event('change'));""", datetime.date.today().isoformat())
        for k, text in [(1, '24'), (2, '18'), (3, '30')]:
            field = driver.find_element(By.ID, f'bought{k}')
            field.send_keys(Keys.CONTROL, 'a')
            field.send_keys(text)
        driver.find_element(By.ID, 'returned1').send_keys('5')
        driver.find_element(By.ID, 'soldout2').click()
        driver.find_element(By.ID, 'journal-save-day').click()
        time.sleep(1)
        driver.execute_script('window.scrollTo(0, 0)')
        driver.save_screenshot(os.path.join(folder, 'web-journal-today.png'))
        driver.find_element(By.CSS_SELECTOR, '#journal-past summary').click()
        driver.execute_script("document.getElementById('journal-past').scrollIntoView()")
        driver.save_screenshot(os.path.join(folder, 'web-journal-list.png'))
        driver.find_element(By.CSS_SELECTOR, '#journal-past summary').click()
        WebDriverWait(driver, 120).until(lambda d: d.find_element(By.ID, 'journal-week').text.count('\n') >= 6)
        driver.execute_script("document.getElementById('journal-chart').scrollIntoView()")
        driver.save_screenshot(os.path.join(folder, 'web-journal-week.png'))
    finally:
        shutil.rmtree(files, ignore_errors=True)


if __name__ == '__main__':
    if len(sys.argv) > 3 and sys.argv[2] == '--screenshots':
        screenshots(sys.argv[3])
    else:
        unittest.main(argv=[sys.argv[0], '-v'] + sys.argv[2:])
