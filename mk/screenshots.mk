# make screenshots: the main window after Calculate on the start-up fields,
# the details window of its plan, the printed order and the sales journal
# window with its week table (on docs/journal-example.csv), rendered
# offscreen into docs/ for the README.
.PHONY: screenshots

screenshots: deps build
	mkdir -p docs
	QT_QPA_PLATFORM=offscreen $(BUILD)/gazety-screenshots docs
