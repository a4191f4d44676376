# The whole set-up on a fresh machine is one of these two commands:
#   make play   installs what is missing, builds and starts the game in a window
#   make test   installs what is missing, builds and runs every test, then
#               runs them again under the address and UB sanitizers
JOBS ?= $(shell nproc)
PRESET ?= dev

.PHONY: play test test-asan bench fuzz setup build format format-check tidy clean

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
	ctest --preset ci -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-asan:
	@$(MAKE) --no-print-directory build PRESET=asan
	ctest --preset asan -j $(JOBS)

bench:
	@$(MAKE) --no-print-directory build PRESET=dev
	@for b in build/dev/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz:
	@bash scripts/setup.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	fuzz/run.sh -t $(or $(FUZZ_SECONDS),60)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails on any file that clang-format would change (make format fixes them).
format-check: setup
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

tidy:
	@git ls-files 'kiln/*.cpp' 'game/*.cpp' 'app/*.cpp' | grep -v _test.cpp | xargs clang-tidy -p build/dev --quiet

clean:
	rm -rf build
