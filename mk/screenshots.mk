# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# make screenshots: the main window after Calculate on the start-up fields,
# the details window of its plan, the printed order and the sales journal
# window with its week table (on docs/journal-example.csv), the papers'
# names dialog and the window with two papers renamed, rendered
# offscreen into docs/ for the README.
.PHONY: screenshots

screenshots: DEPS_GROUPS = build
screenshots: deps build
	mkdir -p docs
	QT_QPA_PLATFORM=offscreen $(BUILD)/gazety-screenshots docs

# make screenshots-x11: the window as a user sees it, under a virtual X
# server with a window manager (openbox), in a Russian locale, at 1280 x 900
# and 1024 x 768: the details window after Calculate and after New, the main
# window after Esc and its printed order, Esc before a run's first plan, the
# journal with an open day and the question before another journal opens,
# into $(SHOTS_DIR).
.PHONY: screenshots-x11
SHOTS_DIR ?= $(BUILD)/screenshots

screenshots-x11: DEPS_GROUPS = build screenshots
screenshots-x11: deps build
	mkdir -p $(SHOTS_DIR)
	bash scripts/screenshots-x11.sh $(BUILD)/gazety-screenshots $(SHOTS_DIR)
