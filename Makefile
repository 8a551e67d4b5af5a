# make run   installs what is missing, builds, starts the program on the bundled examples
# make test  installs what is missing, builds, runs every test
# make bench builds and runs the benchmarks
# make include-graph shows which folders of src/ include which (FILES=1: each file too) and
#                    any include against the layers or in a circle
# make translations brings translations/quillory.ts up to date with the texts of the sources
# make screenshot takes the pictures of docs/: the screens, and a page of each paper layout
# make package builds a Debian package, build/quillory_VERSION_ARCH.deb
# make test-sanitize builds into build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer
#                    and runs every test there
# make fuzz  builds the libFuzzer targets with clang into build-fuzz and runs each for
#            FUZZ_SECONDS (default 60) on its seed corpus in fuzz/corpus
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS := song_text setlist settings sources_json chart
SETTINGS ?= $(BUILD)/run/quillory.ini

.PHONY: all setup build run test test-sanitize fuzz bench screenshot package translations format clean include-graph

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

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLORY_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) --target $(addprefix fuzz_,$(FUZZERS))
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for f in $(FUZZERS); do \
		echo "fuzz_$$f: $(FUZZ_SECONDS) s"; \
		mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
		QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD)/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) \
			-max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/crashes/$$f- \
			$(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$$f 2>$(FUZZ_BUILD)/fuzz_$$f.log \
			|| { tail -n 40 $(FUZZ_BUILD)/fuzz_$$f.log; exit 1; }; \
		grep -E "^stat::number_of_executed_units" $(FUZZ_BUILD)/fuzz_$$f.log || true; \
	done

translations: build
	@cmake --build $(BUILD) --target update_translations

bench: build
	$(BUILD)/bench/quillory-bench-load --cli $(BUILD)/quillory-cli --app $(BUILD)/quillory
	$(BUILD)/bench/quillory-bench-window
	$(BUILD)/bench/quillory-bench-logic
	$(BUILD)/bench/quillory-bench-search
	$(BUILD)/bench/quillory-bench-chart
	@if command -v Xvfb >/dev/null && [ -x $(BUILD)/bench/quillory-bench-outside ]; then \
		$(BUILD)/bench/quillory-bench-outside --app $(BUILD)/quillory; \
	else \
		echo "Sorting seen from outside: skipped, needs Xvfb and the xcb XTEST and DAMAGE headers"; \
	fi

package: build
	cd $(BUILD) && cpack

screenshot: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/quillory-screenshot examples docs
	QT_QPA_PLATFORM=offscreen $(BUILD)/quillory-screenshot examples docs dark
	@for l in stage band book; do \
		$(BUILD)/quillory-cli pdf examples "Friday Pub" --layout $$l --paper a4 \
			--out $(BUILD)/paper-$$l.pdf 2>/dev/null && \
		pdftoppm -r 50 -f $$([ $$l = book ] && echo 2 || echo 1) -singlefile -png \
			$(BUILD)/paper-$$l.pdf docs/paper-$$l; \
	done

include-graph: build
	$(BUILD)/quillory-include-graph src $(if $(FILES),--files)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
