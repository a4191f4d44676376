# The whole set-up on a fresh machine is one of these two commands:
#   make play   installs what is missing, builds and starts the game in a window
#   make test   installs what is missing, builds and runs every test, then
#               runs them again under the address and UB sanitizers
JOBS ?= $(shell nproc)
PRESET ?= dev

.PHONY: play test test-asan bench screenshots fuzz fuzz-check setup build format format-check tidy tidy-changed clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play:
	@$(MAKE) --no-print-directory build PRESET=dev
	./build/dev/app/nomzo

test:
	@$(MAKE) --no-print-directory format-check
	@$(MAKE) --no-print-directory build PRESET=ci
	@$(MAKE) --no-print-directory tidy-changed TIDY_BUILD=build/ci
	@$(MAKE) --no-print-directory fuzz-check
	ctest --preset ci -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-asan:
	@$(MAKE) --no-print-directory build PRESET=asan
	ctest --preset asan -j $(JOBS)

bench:
	@$(MAKE) --no-print-directory build PRESET=dev
	@for b in build/dev/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# A headless screenshot of each screen and popup, in both segments, in
# build/screenshots/ (tools/screenshots/take_screenshots.py lists them).
screenshots:
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	python3 tools/screenshots/take_screenshots.py --build build/$(PRESET) --out build/screenshots

fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	fuzz/run.sh -t $(or $(FUZZ_SECONDS),60)

# Fails when the fuzz preset no longer compiles with clang: every source of
# the fuzz targets is parsed and checked by clang with the preset's flags,
# without generating code, and only again once it or a header it reads
# changed (see fuzz/clang_check.cmake).
fuzz-check: setup
	@cmake --preset fuzz >/dev/null
	@cmake -DBUILD_DIR=build/fuzz -DOUT=build/fuzz/clang_check.mk -P fuzz/clang_check.cmake
	@$(MAKE) --no-print-directory -s -f build/fuzz/clang_check.mk -j $(JOBS) \
	  || { echo "fuzz-check: the fuzz preset does not compile with clang"; exit 1; }

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails on any file that clang-format would change (make format fixes them).
format-check: setup
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

tidy:
	@git ls-files 'kiln/*.cpp' 'game/*.cpp' 'app/*.cpp' | grep -v _test.cpp | xargs clang-tidy -p build/dev --quiet

# The gate: clang-tidy over the program sources changed since the merge base
# with $(TIDY_BASE) (a changed header brings the .cpp beside it). A pass over
# the whole tree costs about as much CPU as the build itself; `make tidy`
# still runs it.
TIDY_BASE ?= main
TIDY_BUILD ?= build/dev
tidy-changed:
	@base=$$(git merge-base HEAD $(TIDY_BASE) 2>/dev/null) || { echo "tidy: no merge base with $(TIDY_BASE); skipped"; exit 0; }; \
	files=$$( { git diff --name-only --diff-filter=d $$base -- 'kiln/*.cpp' 'game/*.cpp' 'app/*.cpp' 'tools/*.cpp'; \
	            git diff --name-only --diff-filter=d $$base -- 'kiln/*.h' 'game/*.h' 'app/*.h' 'tools/*.h' | sed 's/\.h$$/.cpp/'; } \
	          | grep -v '_test\.cpp$$' | sort -u | while read -r f; do [ -f "$$f" ] && echo "$$f"; done ); \
	if [ -z "$$files" ]; then echo "tidy: no changed sources"; exit 0; fi; \
	echo "$$files" | xargs -P $(JOBS) -n 1 clang-tidy -p $(TIDY_BUILD) --quiet

clean:
	rm -rf build
