#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Every sentence a seller reads lives in words/: no Cyrillic letter may stand
# in a string literal, a character literal or a raw string of product code
# elsewhere (C++ in every folder but words/, tests/, testsupport/, fuzz/ and
# bench/; the page's scripts under web/, where template strings count too,
# and its pages, where all but comments is text). Comments may name a
# caption. The page's two texts of its own are let through by name (PAGE_OWN).
# Lists each literal it finds (file:line: the literal) and fails.
#   words_only.py              check the files git tracks (from the source root)
#   words_only.py --self-test  the built-in cases: the faulty ones must be found
import pathlib
import re
import subprocess
import sys

CPP_SUFFIXES = {".cpp", ".cc", ".h", ".hpp", ".inl"}
WEB_SUFFIXES = {".js", ".html"}
NOT_PRODUCT = {"words", "tests", "testsupport", "fuzz", "bench"}
CYRILLIC = re.compile("[\u0400-\u052F]")
# A raw string's opening: an optional encoding prefix, R, the delimiter, (.
RAW_OPEN = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
LITERAL_PREFIX = re.compile(r"(?:u8|u|U|L)$")
# The only Cyrillic the page may hold itself: what web/index.html says before
# and without its module, which hands it every other word (words/PageText.h
# through web/GazetyModule.cpp). Its <title>, the browser's name for the tab
# before the script runs, and the message shown when the module cannot load.
# One element each, in that file alone.
PAGE_OWN = {
    "web/index.html": [
        re.compile(r"<title>[^<]*</title>"),
        re.compile(r'<p id="load-failed"[^>]*>[^<]*</p>'),
    ],
}


def comment_end(text, i):
    """Where a // or /* comment that starts at i ends (the // one before its
    newline), or None where no comment starts there."""
    if text.startswith("//", i):
        end = text.find("\n", i)
        return len(text) if end < 0 else end
    if text.startswith("/*", i):
        end = text.find("*/", i + 2)
        return len(text) if end < 0 else end + 2
    return None


def cpp_literals(text):
    """(line, literal) for every string, character and raw string literal."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif (end := comment_end(text, i)) is not None:
            line += text.count("\n", i, end)
            i = end
        elif (raw := RAW_OPEN.match(text, i)) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, raw.end())
            end = n if end < 0 else end + len(close)
            yield line, text[i:end]
            line += text.count("\n", i, end)
            i = end
        elif c == '"' or c == "'":
            # A ' inside a number is a digit separator (1'000), not a literal.
            word = re.search(r"[A-Za-z0-9_]*$", text[max(0, i - 64) : i]).group(0)
            if c == "'" and word and not LITERAL_PREFIX.match(word):
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield line, text[i : j + 1]
            i = j + 1
        else:
            i += 1


def js_literals(text):
    """(line, literal) for every '…', "…" and `…` string of a script."""
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif (end := comment_end(text, i)) is not None:
            line += text.count("\n", i, end)
            i = end
        elif c in "'\"`":
            j = i + 1
            while j < n and text[j] != c and (c == "`" or text[j] != "\n"):
                j += 2 if text[j] == "\\" else 1
            yield line, text[i : j + 1]
            line += text.count("\n", i, j + 1)
            i = j + 1
        else:
            i += 1


def html_texts(text, own=()):
    """(line, text) for every line of a page outside its <!-- comments -->
    and the elements `own` lets through."""
    blank = lambda m: "\n" * m.group(0).count("\n")
    bare = re.sub(r"<!--.*?-->", blank, text, flags=re.S)
    for element in own:
        bare = element.sub(blank, bare, count=1)
    for number, row in enumerate(bare.split("\n"), 1):
        yield number, row.strip()


def hits(path, text):
    if path.suffix in CPP_SUFFIXES:
        found = cpp_literals(text)
    elif path.suffix == ".js":
        found = js_literals(text)
    else:
        found = html_texts(text, PAGE_OWN.get(path.as_posix(), ()))
    return [(line, literal) for line, literal in found if CYRILLIC.search(literal)]


def product_files():
    out = subprocess.run(["git", "ls-files", "-z"], capture_output=True, text=True, check=True).stdout
    for name in out.split("\0"):
        path = pathlib.Path(name)
        if not name or not path.is_file() or path.parts[0] in NOT_PRODUCT:
            continue
        if path.suffix in CPP_SUFFIXES:
            yield path
        elif path.parts[0] == "web" and path.parts[1] != "tests" and path.suffix in WEB_SUFFIXES:
            yield path


def check():
    count = 0
    for path in product_files():
        for line, literal in hits(path, path.read_text(encoding="utf-8")):
            print(f"{path}:{line}: {literal}")
            count += 1
    if count:
        print(f"{count} literal(s) with Cyrillic outside words/: move the text into words/", file=sys.stderr)
        return 1
    return 0


# name, file, text, the lines that must be reported
SELF_TEST = [
    ("string", "window/A.cpp", 'auto a = "цена";\n', [1]),
    ("char and u8", "window/B.cpp", "// «цена»\nchar32_t c = U'ц';\nauto s = u8\"штук\";\n", [2, 3]),
    ("raw string", "cli/C.cpp", 'auto r = R"x(\n)" спрос )x";\nint n = 1\'000;\n', [1]),
    ("comments only", "window/D.h", '/* «итого:»\n */ int x = 1\'0; // "цена"\nauto s = "ok";\n', []),
    ("script", "web/e.js", "// цена\nconst a = `\nитого ${x}`;\nconst b = 'ok', c = \"спрос\";\n", [2, 4]),
    ("page", "web/f.html", "<!-- цена\n -->\n<p>итого:</p>\n", [3]),
    ("page's module", "web/page/g.js", "const a = 'сценарий';\n", [1]),
    (
        "page's own two",
        "web/index.html",
        '<title>газеты</title>\n<p id="load-failed" hidden>нет\n модуля</p>\n<p>итого:</p>\n<title>цена</title>\n',
        [4, 5],
    ),
    ("own two elsewhere", "web/f.html", '<title>газеты</title>\n<p id="load-failed">нет</p>\n', [1, 2]),
]


def self_test():
    failed = 0
    for name, file, text, expected in SELF_TEST:
        lines = [line for line, _ in hits(pathlib.PurePath(file), text)]
        if lines != expected:
            print(f"self-test {name}: found lines {lines}, expected {expected}")
            failed += 1
    print("words_only self-test:", "failed" if failed else f"{len(SELF_TEST)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(self_test() if sys.argv[1:] == ["--self-test"] else check())
