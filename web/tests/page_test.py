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
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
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
DESKTOP = (1000, 900)
DESKTOP_SHOT = (1000, 640)
PHONE = (360, 740)


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Server:
    """python3 -m http.server on the built page."""

    def __init__(self):
        self.port = free_port()
        self.process = None

    def start(self):
        self.process = subprocess.Popen(
            [sys.executable, '-m', 'http.server', str(self.port), '--bind', '127.0.0.1', '--directory', BUILD],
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


def cli(*args):
    """The node CLI's result fields for the same input texts."""
    out = subprocess.run(['node', os.path.join(BUILD, 'gazety-cli.js'), '--separator=,', *args],
                         capture_output=True, text=True)
    fields = dict(line.split('=', 1) for line in out.stdout.splitlines() if '=' in line)
    return fields, out.stderr.strip(), out.returncode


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


class PageTest(unittest.TestCase):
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

    # ---- helpers ----------------------------------------------------------

    def open_page(self, size=DESKTOP, keep_storage=False):
        d = self.driver
        set_size(d, size)
        d.get(self.server.url())
        if not keep_storage:
            d.execute_script('localStorage.clear()')
            d.get(self.server.url())
        self.wait(lambda _: d.execute_script('return document.body.dataset.ready') == 'true')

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

    # ---- documents and storage ------------------------------------------

    def test_scenario_files_and_the_last_scenario(self):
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
        caption, text = self.message()
        refused = subprocess.run(['node', os.path.join(BUILD, 'gazety-cli.js'), '--scenario=плохой.gazety'],
                                 cwd=self.downloads, capture_output=True, text=True)
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(f'gazety-cli: {text}\n', refused.stderr)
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
        self.assertEqual(copied, 'известия: 20 шт., прибыль 10\nправда: 15 шт., прибыль 7,39200067520142\n'
                                 'SPID-инфо: 20 шт., прибыль 20\nитого: 37,3920021057129\n')
        pdf = base64.b64decode(self.driver.execute_cdp_cmd('Page.printToPDF', {'printBackground': False})['data'])
        with tempfile.NamedTemporaryFile(suffix='.pdf') as f:
            f.write(pdf)
            f.flush()
            info = subprocess.run(['pdfinfo', f.name], capture_output=True, text=True).stdout
            text = subprocess.run(['pdftotext', f.name, '-'], capture_output=True, text=True).stdout
        self.assertIn('Pages:           1', info)
        self.assertIn('Заказ газет', text)
        self.assertIn('37,3920021057129', text)
        self.assertIn('закупка в день', text)
        self.assertNotIn('<max> за T', text)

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
            else:
                driver.execute_script('window.scrollTo(0, 0)')
            driver.save_screenshot(os.path.join(folder, name))
    finally:
        driver.quit()
        server.stop()
        shutil.rmtree(downloads, ignore_errors=True)


if __name__ == '__main__':
    if len(sys.argv) > 3 and sys.argv[2] == '--screenshots':
        screenshots(sys.argv[3])
    else:
        unittest.main(argv=[sys.argv[0], '-v'] + sys.argv[2:])
