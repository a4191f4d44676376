# The whole set-up on a fresh machine is one of these two commands:
#   make play   installs what is missing, builds and starts the game in a window
#   make test   installs what is missing, builds and runs every test, then
#               runs them again under the address and UB sanitizers
JOBS ?= $(shell nproc)
PRESET ?= dev

.PHONY: play test test-asan bench screenshots fuzz fuzz-check setup build format format-check tidy tidy-db tidy-changed clean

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

# clang-tidy reads the build's compile commands as clang 14 can take them:
# without the precompiled header (GCC's cannot be read by clang, and every
# source includes what it uses anyway) and GCC's own warning switches, and
# with the std::source_location that libstdc++ 12 offers clang only from
# version 15 (the fuzz preset's forced include).
TIDY_BUILD ?= build/dev
TIDY_DB = $(TIDY_BUILD)/tidy
tidy-db:
	@mkdir -p $(TIDY_DB)
	@sed -E -e 's# -Winvalid-pch -include [^ ]*/cmake_pch\.hxx##g' \
	        -e 's# -Wno-(stringop-overflow|stringop-overread)##g' \
	        -e 's# -std=c\+\+20# -std=c++20 -include $(CURDIR)/fuzz/compat/source_location.h#g' \
	        $(TIDY_BUILD)/compile_commands.json > $(TIDY_DB)/compile_commands.json

tidy: tidy-db
	@git ls-files 'kiln/*.cpp' 'game/*.cpp' 'app/*.cpp' | grep -v _test.cpp | xargs clang-tidy -p $(TIDY_DB) --quiet

# The gate: clang-tidy over the program sources changed since the merge base
# with $(TIDY_BASE) (a changed header brings the .cpp beside it). On
# $(TIDY_BASE) itself, or a branch it already holds, that base is HEAD and
# nothing has changed, so the gate checks what HEAD brought instead: against
# its first parent, the whole of a merge or the last commit. A pass over the
# whole tree costs about as much CPU as the build itself; `make tidy` still
# runs it.
TIDY_BASE ?= main
tidy-changed: tidy-db
	@base=$$(git merge-base HEAD $(TIDY_BASE) 2>/dev/null) || { echo "tidy: no merge base with $(TIDY_BASE); skipped"; exit 0; }; \
	if [ "$$base" = "$$(git rev-parse HEAD)" ]; then \
	  base=$$(git rev-parse -q --verify 'HEAD^1') || { echo "tidy: HEAD has no parent; skipped"; exit 0; }; \
	  echo "tidy: HEAD is on $(TIDY_BASE); checking what $$(git rev-parse --short HEAD) changed"; \
	fi; \
	files=$$( { git diff --name-only --diff-filter=d $$base -- 'kiln/*.cpp' 'game/*.cpp' 'app/*.cpp' 'tools/*.cpp'; \
	            git diff --name-only --diff-filter=d $$base -- 'kiln/*.h' 'game/*.h' 'app/*.h' 'tools/*.h' | sed 's/\.h$$/.cpp/'; } \
	          | grep -v '_test\.cpp$$' | sort -u | while read -r f; do [ -f "$$f" ] && echo "$$f"; done ); \
	if [ -z "$$files" ]; then echo "tidy: no changed sources"; exit 0; fi; \
	echo "$$files" | xargs -P $(JOBS) -n 1 clang-tidy -p $(TIDY_DB) --quiet

clean:
	rm -rf build
