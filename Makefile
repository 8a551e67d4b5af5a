# make run   installs what is missing, builds, starts the program on the bundled examples
# make test  installs what is missing, builds, runs every test
# make bench builds and runs the benchmarks
BUILD ?= build
SETTINGS ?= $(BUILD)/run/quillory.ini

.PHONY: all setup build run test bench screenshot format clean

all: build

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja >/dev/null
	@cmake --build $(BUILD)

run: build
	@scripts/example-settings.sh "$(SETTINGS)"
	$(BUILD)/quillory --settings "$(SETTINGS)"

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure

bench: build
	$(BUILD)/bench/quillory-bench-load --app $(BUILD)/quillory
	$(BUILD)/bench/quillory-bench-logic

screenshot: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/quillory-screenshot examples docs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
