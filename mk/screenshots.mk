# make screenshots: the main window after Calculate on the start-up fields,
# the details window of its plan and the printed order, rendered offscreen
# into docs/ for the README.
.PHONY: screenshots

screenshots: deps build
	mkdir -p docs
	QT_QPA_PLATFORM=offscreen $(BUILD)/gazety-screenshots docs
