# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# make lint: the checks that need no build (scripts/lint.sh): the floors,
# clang-format, the SPDX heads, the tests compiled without x87, the
# seller's words kept in words/. `.ci/run`
# runs it before `make test`.
.PHONY: lint

lint: DEPS_GROUPS = lint
lint: deps
	@bash scripts/lint.sh
