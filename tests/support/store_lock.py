# Another program holding a preference store: an exclusive transaction kept
# open on the SQLite file named on the command line until standard input
# closes (or the process is stopped). Prints "0" once the lock is held, the
# way the test servers print their port.
import sqlite3
import sys

db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute("BEGIN EXCLUSIVE")
print(0, flush=True)
sys.stdin.read()
