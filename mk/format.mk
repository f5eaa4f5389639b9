# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# make format: every C++ file git tracks through clang-format, in place, with
# the project's style (.clang-format).
.PHONY: format

format:
	@bash scripts/install-deps.sh format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i --style=file
