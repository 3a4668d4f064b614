#!/usr/bin/env bash
# Fails, naming the files, when clang-format would change any C or C++ file under src/, app/,
# tests/, bench/ or fuzz/. To mend: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- src app tests bench fuzz 2>/dev/null | grep -E '\.(c|cc|cpp|h|hpp)$' ||
  find src app tests bench fuzz -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \))
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over every file; its complaints name file:line:column.
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning)' <<<"$out" | cut -d: -f1 | sort -u)
  echo "check-format: clang-format would change ${#bad[@]} file(s); run scripts/check-format.sh --fix:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
