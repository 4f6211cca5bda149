'use strict';
// One PostgreSQL transaction on a connection of `pool`: fn(connection)
// runs between BEGIN and COMMIT; a failure rolls it back and the
// connection is dropped rather than handed back in an unknown state.

async function inTransaction(pool, fn) {
  const connection = await pool.connect();
  let failed = false;
  try {
    await connection.query('BEGIN');
    const result = await fn(connection);
    await connection.query('COMMIT');
    return result;
  } catch (error) {
    failed = true;
    await connection.query('ROLLBACK').catch(() => {});
    throw error;
  } finally {
    connection.release(failed ? true : undefined);
  }
}

module.exports = { inTransaction };
