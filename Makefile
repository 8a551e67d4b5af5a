# make run   installs what is missing, builds, starts the program on the bundled examples
# make test  installs what is missing, builds, runs every test
# make bench builds and runs the benchmarks
# make test-sanitize builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer
#                    and runs every test there
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
SETTINGS ?= $(BUILD)/run/quillory.ini

.PHONY: all setup build run test test-sanitize bench screenshot format clean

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

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLORY_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure

bench: build
	$(BUILD)/bench/quillory-bench-load --app $(BUILD)/quillory
	$(BUILD)/bench/quillory-bench-logic

screenshot: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/quillory-screenshot examples docs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
