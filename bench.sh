#!/usr/bin/env bash
# Builds in Release, seeds the benchmark databases with lavinta-seed and runs every benchmark.
# Each prints one line per case: the case, the two times side by side, and their ratio.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
data="$PWD/$build/bench-data" # absolute: the data module reads a relative path against its settings folder
mkdir -p "$data"
db="$data/customers-100k.gdb"
if [ ! -f "$db" ]; then
  echo "Benchmark veritabanı hazırlanıyor (100.000 müşteri)..."
  "$build/tools/lavinta-seed" --database "$db" --customers 100000 >/dev/null
fi
# Many desks on one server (bench/many_desks): ./bench.sh many-desks runs the mix at 1, 5, 10 and 20
# clients (a minute each, ten minutes at 20), on customers of their own and on shared ones, beside
# raw clients, then ten minutes at 20 with three server kills; further arguments replace these.
if [ "${1:-}" = many-desks ]; then
  shift
  if [ "$#" -gt 0 ]; then
    exec "$build/bench/many_desks" --database "$db" "$@"
  fi
  "$build/bench/many_desks" --database "$db" --desks 1,5,10,20 --seconds 60 --last-seconds 600 --mode both
  exec "$build/bench/many_desks" --database "$db" --desks 20 --seconds 600 --kills 3 --no-raw
fi
# The treatment screens, the backups and the paging by key are measured on a million service lines.
lines_db="$data/customers-100k-lines-1m.gdb"
if [ ! -f "$lines_db" ]; then
  echo "Benchmark veritabanı hazırlanıyor (100.000 müşteri, 1.000.000 hizmet satırı)..."
  "$build/tools/lavinta-seed" --database "$lines_db" --customers 100000 --lines 10 >/dev/null
fi
# The stock screens on 10,000 product cards and a million movement lines.
stock_db="$data/stock-10k-lines-1m.gdb"
if [ ! -f "$stock_db" ]; then
  echo "Benchmark veritabanı hazırlanıyor (10.000 ürün kartı, 1.000.000 ürün hareketi)..."
  "$build/tools/lavinta-seed" --database "$stock_db" --customers 2000 --lines 1 --stock-cards 10000 \
    --stock-lines 1000000 >/dev/null
fi
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  case "$(basename "$bench")" in
    treatments_bench | backup_bench | paging_bench | operations_bench) "$bench" --database "$lines_db" ;;
    outbox_bench) "$bench" ;; # a scratch file of its own
    stock_bench) "$bench" --database "$stock_db" ;;
    # 1,000,000 service lines and 20,000 general entries, seeded by the benchmark when missing.
    accounting_bench) "$bench" --database "$data/accounts-lines-1m.gdb" ;;
    *) "$bench" --database "$db" ;;
  esac
done
