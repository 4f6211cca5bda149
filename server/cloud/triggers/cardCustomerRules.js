'use strict';
// A deleted account takes its customer at the card processor with it
// (e-mail, name and the cards' last four digits and expiry): the same
// client call whether the processor is the real one or the stand-in.
const runtime = require('../../lib/runtime');

Parse.Cloud.afterDelete(Parse.User, async (request) => {
  const customer = request.object.get('stripecustomer');
  if (!customer || customer === 'none') return;
  try {
    await runtime.cards.deleteCustomer(customer);
  } catch (error) {
    runtime.log(`removing the card processor's customer of a deleted account failed: ${error.message}`);
  }
});
